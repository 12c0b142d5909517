#include "gadgets/Quintor.h"

#include "core/Block.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "theme/ColorScheme.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

void Quintor::OnCreate() {
    const ColorScheme* scheme = LevelColorScheme(GetScene());
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (scheme && sprite)
        sprite->SetColor(scheme->target);
}

void Quintor::OnTriggerEnter(engine::Collider& other) {
    // A block's own body, not the warning area it pushes one square ahead: that one
    // reaches the square even when the block stops short of it.
    if (!other.GetEntity().GetComponent<Block>())
        return;
    if (alreadyRun)
        return;
    alreadyRun = true;
    // Saved before anything else, so that leaving during the cut scene loses nothing.
    if (ILevelCompletion* completion = levelCompletion.Get()) {
        try {
            completion->SaveSceneCompleted();
        } catch (const std::exception& e) {
            // The ending plays all the same.
            engine::log::Error("the completion of the final level could not be saved: {}",
                               e.what());
        }
    }
    if (ItemMoveManager* moves = itemMoveManager.Get())
        moves->CompleteWithoutGoal();
    engine::TimelinePlayer* player = cutScenePlayer.Get();
    if (!player)
        return;
    player->Stopped.Subscribe([self = engine::HandleTo(this)] {
        if (Quintor* quintor = self.Get())
            quintor->CutSceneStopped();
    });
    player->Play();
}

void Quintor::CutSceneStopped() {
    engine::log::Info("Quintor cut scene stopped");
}

void Quintor::RemapReferences(engine::ReferenceRemap& remap) {
    remap(cutScenePlayer);
    remap(levelCompletion);
    remap(itemMoveManager);
}

}  // namespace glissade
