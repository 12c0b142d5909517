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
// When a pad takes a block away, or a counted block spends its last move, and the level can no
// longer be solved, a one-line notice says so and the restart button pulses until the player
// starts again or takes the move back (both build the level afresh, which clears them). The
// line also carries short notes (a hint that could not be found) for a few seconds.
class LevelControls : public engine::ComponentBase<LevelControls>, public IBlockZapListener {
  public:
    static constexpr const char* kLostNoticeText = "A block is lost - restart to try again";
    static constexpr const char* kNoMovesNoticeText =
        "No moves can solve this now - restart to try again";
    // How long a note holds the counter's line, in frame ticks.
    static constexpr int kNoteFrames = 3 * 60;
    // One pulse of the restart button's highlight, in frame ticks.
    static constexpr int kPulseFrames = 90;

    engine::Handle<engine::UIText> title;
    // "Par 5" under the title; hidden (its entity inactive) for a level with no par.
    engine::Handle<engine::UIText> parLine;
    engine::Handle<engine::UIText> moveCounter;
    engine::Handle<engine::UIButton> backButton;
    engine::Handle<engine::UIButton> restartButton;
    engine::Handle<engine::UIButton> undoButton;
    // The notice, hidden (its entity inactive) until the level is lost.
    engine::Handle<engine::UIText> lostNotice;
    // A glow round the restart button, hidden until the level is lost, then pulsing.
    engine::Handle<engine::UIImage> restartHighlight;
    // Set by the scene's builder: the level controller the buttons act on, and the turn
    // manager whose turns the counter shows.
    engine::Handle<SceneManager> sceneManager;
    engine::Handle<ItemMoveManager> itemMoveManager;
    // Decides, after a zap or a spent count, whether the level can still be solved. None:
    // counting blocks.
    std::shared_ptr<ISolvabilityTest> solvabilityTest;

    // "1 move", "12 moves".
    static std::string MoveText(int moves);
    // "Par 5".
    static std::string ParText(int par) { return "Par " + std::to_string(par); }

    // Whether the notice is up: the level can no longer be solved.
    bool LevelLost() const { return lost_; }
    // Whether a judgement of the level is still being searched.
    bool Judging() const { return judging_; }
    void BlockZapped(const Block& block) override;
    // Puts the notice up and lights restart (once: a later call changes nothing).
    void ShowLevelLost(const char* text = kLostNoticeText);
    // A short line in the counter's place for kNoteFrames, unless the notice is up.
    void ShowNote(const char* text);

    void OnCreate() override;
    void OnStart() override;
    void OnFrameTick() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    std::uint64_t backToken_ = 0;
    std::uint64_t restartToken_ = 0;
    std::uint64_t undoToken_ = 0;
    int shownMoves_ = -1;
    // A zap happened; the test waits for the turn to end, when the board is settled.
    bool zapPending_ = false;
    bool lost_ = false;
    int pulseFrame_ = 0;
    // Counted blocks with no move left, as of the last turn that ended.
    int spentBlocks_ = 0;
    int countedAtMove_ = 0;
    // A judgement under way, and the notice it would bring.
    bool judging_ = false;
    const char* judgedText_ = kLostNoticeText;
    int noteFrames_ = 0;

    int SpentBlocks() const;
    void Judge(const char* text);
    void HideNote();
    void PulseRestart();
};

}  // namespace glissade
