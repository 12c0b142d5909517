#include "flow/LevelControls.h"

#include <fmt/format.h>

#include "core/GameSounds.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "flow/SceneManager.h"

namespace glissade {

std::string LevelControls::MoveText(int moves) {
    return fmt::format("{} move{}", moves, moves == 1 ? "" : "s");
}

void LevelControls::OnCreate() {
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
    if (engine::UIButton* undo = undoButton.Get()) {
        const bool solved = moves->IsLevelComplete() || (controller && controller->Completed());
        undo->SetInteractable(moves->MoveCount() > 0 && !solved);
    }
}

}  // namespace glissade
