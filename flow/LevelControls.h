#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"

namespace glissade {

class ItemMoveManager;
class SceneManager;

// The level screen's own controls around the board: the title, the move counter, and the
// back, restart and undo buttons (a phone has no Escape or R key). Back leaves for the home
// screen, restart starts the level afresh, undo asks for the last move back; none works
// while the scene is on its way out or the level is solved, except back and restart.
class LevelControls : public engine::ComponentBase<LevelControls> {
  public:
    engine::Handle<engine::UIText> title;
    engine::Handle<engine::UIText> moveCounter;
    engine::Handle<engine::UIButton> backButton;
    engine::Handle<engine::UIButton> restartButton;
    engine::Handle<engine::UIButton> undoButton;

    // "1 move", "12 moves".
    static std::string MoveText(int moves);

    void OnCreate() override;
    void OnStart() override;
    void OnFrameTick() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    engine::Handle<SceneManager> controller_;
    engine::Handle<ItemMoveManager> moves_;
    std::uint64_t backToken_ = 0;
    std::uint64_t restartToken_ = 0;
    std::uint64_t undoToken_ = 0;
    int shownMoves_ = -1;
};

}  // namespace glissade
