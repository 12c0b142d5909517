/*
 * Connects a level's buttons to its scene manager, keeps the title, par and move count on screen,
 * and tells the player when the level can no longer be solved. OnFrameTick drives it by polling
 * the turn manager. A zapped block or a newly spent move limit only raises a suspicion, which
 * waits for the turn to end and then goes to the solvability test; its verdict may come at once or
 * in a later frame. Notices and the move counter share one line, so showing one hides the other.
 * Once lost_ is set nothing here clears it.
 */
#include "flow/LevelControls.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

#include "core/Block.h"
#include "core/GameSounds.h"
#include "core/IMoveLimit.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "flow/SceneManager.h"
#include "gadgets/BlockCountSolvability.h"

namespace glissade {

std::string LevelControls::MoveText(int moves) {
    return fmt::format("{} move{}", moves, moves == 1 ? "" : "s");
}

void LevelControls::OnCreate() {
    // The default is used only when no test has been set before creation, so another one can be
    // supplied beforehand.
    if (!solvabilityTest)
        solvabilityTest = std::make_shared<BlockCountSolvability>();
    // The two handles point to different types, and the casts give them the common base that the
    // list needs.
    for (auto* hidden : {static_cast<engine::Component*>(lostNotice.Get()),
                         static_cast<engine::Component*>(restartHighlight.Get())}) {
        if (hidden)
            hidden->GetEntity().SetActive(false);
    }
    // Returns the subscription's token, or 0 when there is no button. The handler captures this
    // object, so OnDestroy has to unsubscribe with the tokens kept here. The scene manager is
    // looked up at the time of the click, and the tap sound plays even if it is missing.
    auto on = [this](engine::Handle<engine::UIButton>& button, auto action) -> std::uint64_t {
        engine::UIButton* b = button.Get();
        if (!b)
            return 0;
        return b->Click.Subscribe([this, action] {
            sounds::Play(*this, sounds::kButtonTap);
            if (SceneManager* controller = sceneManager.Get())
                action(*controller);
        });
    };
    backToken_ = on(backButton, [](SceneManager& c) { c.LevelCompleted(false); });
    restartToken_ = on(restartButton, [](SceneManager& c) { c.LevelRestart(); });
    undoToken_ = on(undoButton, [](SceneManager& c) { c.RequestUndo(); });
}

void LevelControls::OnStart() {
    if (const SceneManager* controller = sceneManager.Get()) {
        if (engine::UIText* label = title.Get(); label && controller->sceneReference)
            label->text = controller->sceneReference->levelTitle;
        if (engine::UIText* par = parLine.Get()) {
            const int moves = controller->sceneReference ? controller->sceneReference->par : 0;
            par->text = moves > 0 ? ParText(moves) : "";
            // A par of 0 means none is known, so the whole line is hidden rather than showing a
            // zero.
            par->GetEntity().SetActive(moves > 0);
        }
    }
}

void LevelControls::OnDestroy() {
    if (engine::UIButton* b = backButton.Get())
        b->Click.Unsubscribe(backToken_);
    if (engine::UIButton* b = restartButton.Get())
        b->Click.Unsubscribe(restartToken_);
    if (engine::UIButton* b = undoButton.Get())
        b->Click.Unsubscribe(undoToken_);
}

void LevelControls::RemapReferences(engine::ReferenceRemap& remap) {
    remap(title);
    remap(sceneManager);
    remap(itemMoveManager);
    remap(parLine);
    remap(moveCounter);
    remap(backButton);
    remap(restartButton);
    remap(undoButton);
    remap(lostNotice);
    remap(restartHighlight);
}

// Only takes note, since the turn may still be running. Several zaps in one turn lead to a single
// judgement in OnFrameTick.
void LevelControls::BlockZapped(const Block&) {
    zapPending_ = true;
}

// The first loss stands: later calls return at once and leave its text in place. A pending search
// and a running note are both dropped, and the glow starts from its dimmest point.
void LevelControls::ShowLevelLost(const char* text) {
    if (lost_)
        return;
    lost_ = true;
    judging_ = false;
    noteFrames_ = 0;
    pulseFrame_ = 0;
    if (engine::UIText* notice = lostNotice.Get()) {
        notice->text = text;
        notice->GetEntity().SetActive(true);
    }
    // The notice takes the counter's line.
    if (engine::UIText* counter = moveCounter.Get())
        counter->GetEntity().SetActive(false);
    if (engine::UIImage* glow = restartHighlight.Get())
        glow->GetEntity().SetActive(true);
}

// Borrows the loss notice's label for a passing message, so it gives way once the level is lost. A
// new note replaces the current one and restarts the countdown, which is counted in frames.
void LevelControls::ShowNote(const char* text) {
    if (lost_)
        return;
    engine::UIText* notice = lostNotice.Get();
    if (!notice)
        return;
    notice->text = text;
    notice->GetEntity().SetActive(true);
    if (engine::UIText* counter = moveCounter.Get())
        counter->GetEntity().SetActive(false);
    noteFrames_ = kNoteFrames;
}

void LevelControls::HideNote() {
    noteFrames_ = 0;
    // After a loss the same label carries the loss text, so it must stay and the counter must
    // remain hidden.
    if (lost_)
        return;
    if (engine::UIText* notice = lostNotice.Get())
        notice->GetEntity().SetActive(false);
    if (engine::UIText* counter = moveCounter.Get())
        counter->GetEntity().SetActive(true);
}

// Counts the blocks whose move limit allows no further move; a block without a limit is not
// counted. Blocks marked for destruction can still be found in the scene, so they are skipped
// explicitly.
int LevelControls::SpentBlocks() const {
    int spent = 0;
    for (const Block* block : GetScene().FindObjectsOfType<Block>()) {
        if (block->GetEntity().IsMarkedForDestruction())
            continue;
        if (const auto* limit = block->GetComponent<IMoveLimit>(); limit && !limit->MayMove())
            ++spent;
    }
    return spent;
}

void LevelControls::Judge(const char* text) {
    if (lost_ || !solvabilityTest)
        return;
    // The text is kept because a pending verdict is shown later by OnFrameTick. Resetting the flag
    // as well means a newer judgement takes the place of one still being waited for.
    judgedText_ = text;
    judging_ = false;
    switch (solvabilityTest->Judge(GetScene())) {
        case ISolvabilityTest::Verdict::Lost:
            ShowLevelLost(text);
            break;
        case ISolvabilityTest::Verdict::Pending:
            judging_ = true;
            break;
        case ISolvabilityTest::Verdict::Solvable:
            break;
    }
}

// A slow breath of the glow round the restart button: noticeable, never flashing.
void LevelControls::PulseRestart() {
    engine::UIImage* glow = restartHighlight.Get();
    if (!glow)
        return;
    // One breath lasts kPulseFrames frames. Opacity is 0.55 at frame 0, 0.775 a quarter of the way
    // through and 1 at the half, then falls back, so the wrap to 0 causes no jump.
    const float phase = 2 * std::numbers::pi_v<float> * static_cast<float>(pulseFrame_) /
                        static_cast<float>(kPulseFrames);
    pulseFrame_ = (pulseFrame_ + 1) % kPulseFrames;
    glow->color.a = 0.55f + 0.45f * (0.5f - 0.5f * std::cos(phase));
}

void LevelControls::OnFrameTick() {
    const ItemMoveManager* moves = itemMoveManager.Get();
    const SceneManager* controller = sceneManager.Get();
    if (!moves)
        return;
    // The text is rebuilt only when the count differs from the one shown, not in every frame.
    if (engine::UIText* counter = moveCounter.Get(); counter && moves->MoveCount() != shownMoves_) {
        shownMoves_ = moves->MoveCount();
        counter->text = MoveText(shownMoves_);
    }
    // Nothing to take back before the first move, and nothing once the level is solved.
    const bool solved = moves->IsLevelComplete() || (controller && controller->Completed());
    if (engine::UIButton* undo = undoButton.Get())
        undo->SetInteractable(moves->MoveCount() > 0 && !solved);
    // The loss is judged once the turn that zapped the block or spent the count is over: the
    // block has gone, the bots have moved and any cloning is done.
    if (!moves->Busy() && moves->MoveCount() != countedAtMove_) {
        // Any change of the count, up or down, leads here, so the number of spent blocks can fall
        // as well as rise. If it goes from 1 to 0 and back to 1, the last step counts as newly
        // spent and is judged again.
        countedAtMove_ = moves->MoveCount();
        const int spent = SpentBlocks();
        const bool newlySpent = spent > spentBlocks_;
        spentBlocks_ = spent;
        // When a zap is waiting too, this judgement is left to the branch below, so one turn is
        // judged once and with the zap's text.
        if (!solved && !zapPending_ && newlySpent)
            Judge(kNoMovesNoticeText);
    }
    if (zapPending_ && !moves->Busy()) {
        // Cleared even when the level is solved, so that an old zap cannot set off a judgement
        // later.
        zapPending_ = false;
        if (!solved)
            Judge(kLostNoticeText);
    }
    // A note ends early when a turn starts or the level is solved. Otherwise it loses one frame
    // per tick and is hidden on the tick that reaches 0.
    if ((moves->Busy() || solved) && noteFrames_ > 0)
        HideNote();
    else if (noteFrames_ > 0 && --noteFrames_ == 0)
        HideNote();
    // A search's verdict arrives in a later frame. A position proven lost stays lost whatever
    // the player has played since.
    if (judging_ && solvabilityTest && !solved) {
        const ISolvabilityTest::Verdict verdict = solvabilityTest->LastVerdict();
        // A verdict of either kind ends the polling, but only a loss is announced.
        if (verdict != ISolvabilityTest::Verdict::Pending)
            judging_ = false;
        if (verdict == ISolvabilityTest::Verdict::Lost)
            ShowLevelLost(judgedText_);
    }
    if (lost_)
        PulseRestart();
}

}  // namespace glissade
