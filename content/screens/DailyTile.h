#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace glissade {

class GameSession;
class GeneratedLevels;
class SceneManager;

// The home screen's tile of the day's puzzle: the date, and the par and streak, or once
// solved the star and the moves against par, or the stage that opens the day's gadget. A
// tap plays the puzzle once it is made (it is made as the screen opens).
class DailyTile : public engine::ComponentBase<DailyTile> {
  public:
    std::shared_ptr<GameSession> session;
    std::shared_ptr<GeneratedLevels> levels;
    engine::Handle<glissade::SceneManager> SceneManager;  // loads the level
    engine::Handle<engine::UIText> DateText;
    engine::Handle<engine::UIText> StatusText;
    engine::Handle<engine::UIImage> Star;
    engine::Handle<engine::UIImage> GadgetIcon;

    void OnFrameTick() override;
    void Tapped();

    // What the tile says now, and whether a tap plays.
    std::string Status() const;
    bool Playable() const;

  private:
    void Refresh();
    std::optional<int> LockedUntilStage() const;
    bool loading_ = false;
};

}  // namespace glissade
