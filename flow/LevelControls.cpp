#include "flow/LevelControls.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

#include "core/GameSounds.h"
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
    if (!solvabilityTest)
        solvabilityTest = std::make_shared<BlockCountSolvability>();
    for (auto* hidden : {static_cast<engine::Component*>(lostNotice.Get()),
                         static_cast<engine::Component*>(restartHighlight.Get())}) {
        if (hidden)
            hidden->GetEntity().SetActive(false);
    }
    controller_ = engine::HandleTo(GetScene().FindObjectOfType<SceneManager>());
    moves_ = engine::HandleTo(GetScene().FindObjectOfType<ItemMoveManager>());
    auto on = [this](engine::Handle<engine::UIButton>& button, auto action) -> std::uint64_t {
        engine::UIButton* b = button.Get();
        if (!b)
            return 0;
        return b->Click.Subscribe([this, action] {
            sounds::Play(*this, sounds::kButtonTap);
            if (SceneManager* controller = controller_.Get())
                action(*controller);
        });
    };
    backToken_ = on(backButton, [](SceneManager& c) { c.LevelCompleted(false); });
    restartToken_ = on(restartButton, [](SceneManager& c) { c.LevelRestart(); });
    undoToken_ = on(undoButton, [](SceneManager& c) { c.RequestUndo(); });
}

void LevelControls::OnStart() {
    if (const SceneManager* controller = controller_.Get()) {
        if (engine::UIText* label = title.Get(); label && controller->sceneReference)
            label->text = controller->sceneReference->levelTitle;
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
    remap(moveCounter);
    remap(backButton);
    remap(restartButton);
    remap(undoButton);
    remap(lostNotice);
    remap(restartHighlight);
}

void LevelControls::BlockZapped(const Block&) {
    zapPending_ = true;
}

void LevelControls::ShowLevelLost() {
    lost_ = true;
    pulseFrame_ = 0;
    if (engine::UIText* notice = lostNotice.Get()) {
        notice->text = kLostNoticeText;
        notice->GetEntity().SetActive(true);
    }
    // The notice takes the counter's line.
    if (engine::UIText* counter = moveCounter.Get())
        counter->GetEntity().SetActive(false);
    if (engine::UIImage* glow = restartHighlight.Get())
        glow->GetEntity().SetActive(true);
}

// A slow breath of the glow round the restart button: noticeable, never flashing.
void LevelControls::PulseRestart() {
    engine::UIImage* glow = restartHighlight.Get();
    if (!glow)
        return;
    const float phase = 2 * std::numbers::pi_v<float> * static_cast<float>(pulseFrame_) /
                        static_cast<float>(kPulseFrames);
    pulseFrame_ = (pulseFrame_ + 1) % kPulseFrames;
    glow->color.a = 0.55f + 0.45f * (0.5f - 0.5f * std::cos(phase));
}

void LevelControls::OnFrameTick() {
    const ItemMoveManager* moves = moves_.Get();
    const SceneManager* controller = controller_.Get();
    if (!moves)
        return;
    if (engine::UIText* counter = moveCounter.Get(); counter && moves->MoveCount() != shownMoves_) {
        shownMoves_ = moves->MoveCount();
        counter->text = MoveText(shownMoves_);
    }
    // Nothing to take back before the first move, and nothing once the level is solved.
    const bool solved = moves->IsLevelComplete() || (controller && controller->Completed());
    if (engine::UIButton* undo = undoButton.Get())
        undo->SetInteractable(moves->MoveCount() > 0 && !solved);
    // The loss is judged once the turn that zapped the block is over: the block has gone,
    // the bots have moved and any cloning is done.
    if (zapPending_ && !moves->Busy()) {
        zapPending_ = false;
        if (!lost_ && !solved && solvabilityTest && !solvabilityTest->StillSolvable(GetScene()))
            ShowLevelLost();
    }
    if (lost_)
        PulseRestart();
}

}  // namespace glissade
