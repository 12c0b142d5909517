#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "gadgets/IBlockZapListener.h"

namespace glissade {

class ISolvabilityTest;
class ItemMoveManager;
class SceneManager;

// The level screen's own controls around the board: the title, the move counter, and the
// back, restart and undo buttons (a phone has no Escape or R key). Back leaves for the home
// screen, restart starts the level afresh, undo asks for the last move back; none works
// while the scene is on its way out or the level is solved, except back and restart.
//
// When a zapper takes a block and the level can no longer be solved, a one-line notice says
// so and the restart button pulses until the player starts again or takes the move back
// (both build the level afresh, which clears them).
class LevelControls : public engine::ComponentBase<LevelControls>, public IBlockZapListener {
  public:
    static constexpr const char* kLostNoticeText = "A block is lost - restart to try again";
    // One pulse of the restart button's highlight, in frame ticks.
    static constexpr int kPulseFrames = 90;

    engine::Handle<engine::UIText> title;
    engine::Handle<engine::UIText> moveCounter;
    engine::Handle<engine::UIButton> backButton;
    engine::Handle<engine::UIButton> restartButton;
    engine::Handle<engine::UIButton> undoButton;
    // The notice, hidden (its entity inactive) until the level is lost.
    engine::Handle<engine::UIText> lostNotice;
    // A glow round the restart button, hidden until the level is lost, then pulsing.
    engine::Handle<engine::UIImage> restartHighlight;
    // Decides, after a zap, whether the level can still be solved. None: counting blocks.
    std::shared_ptr<const ISolvabilityTest> solvabilityTest;

    // "1 move", "12 moves".
    static std::string MoveText(int moves);

    // Whether the notice is up: a zap has left the level unsolvable.
    bool LevelLost() const { return lost_; }
    void BlockZapped(const Block& block) override;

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
    // A zap happened; the test waits for the turn to end, when the board is settled.
    bool zapPending_ = false;
    bool lost_ = false;
    int pulseFrame_ = 0;

    void ShowLevelLost();
    void PulseRestart();
};

}  // namespace glissade
