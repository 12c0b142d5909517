#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIText.h"

namespace glissade {

class GameSession;
class GeneratedLevels;
class SceneManager;

// The home screen's tile of the endless run: open once the first two stages are solved,
// with the best run so far. Its first level is made as the screen opens, so a tap plays at
// once.
class EndlessTile : public engine::ComponentBase<EndlessTile> {
  public:
    // Solved levels that open the endless run: the first two stages.
    static constexpr int kStagesBefore = 2;

    std::shared_ptr<GameSession> session;
    std::shared_ptr<GeneratedLevels> levels;
    engine::Handle<glissade::SceneManager> SceneManager;
    engine::Handle<engine::UIText> StatusText;

    void OnFrameTick() override;
    void Tapped();

    bool Open() const;
    std::string Status() const;

  private:
    bool loading_ = false;
};

}  // namespace glissade
