/*
 * Carries a block from one vortex to its pair within a single move. FloorPair drives it:
 * MovementInStarted notes the block's direction as it enters, and MovementInAction, once the block
 * rests here, uses that direction to restart it from the other pad. Switching changes both the
 * look and whether blocks pass through.
 */
#include "gadgets/FloorVortex.h"

#include "core/Block.h"
#include "core/GameSounds.h"
#include "core/IMoveLimit.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "gadgets/PadBadge.h"
#include "theme/ColorScheme.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

const ColorScheme* FloorVortex::ColorScheme() const {
    return LevelColorScheme(GetScene());
}

void FloorVortex::OnCreate() {
    ShowSwitchState();
}

void FloorVortex::RemapReferences(engine::ReferenceRemap& remap) {
    // The base remaps PairedObject, which this override would otherwise leave out.
    FloorPair::RemapReferences(remap);
    remap(padAnimation);
}

// Without a colour scheme the colours stay as they are, but the animation still follows the
// switch.
void FloorVortex::ShowSwitchState() {
    const glissade::ColorScheme* scheme = ColorScheme();
    auto* visual = GetEntity().GetComponentInChildren<engine::SpriteRenderer>(true);
    if (scheme && visual)
        visual->SetColor(switchedOn ? scheme->vortex : scheme->switchOff);
    if (auto* badge = GetComponent<PadBadge>(); badge && scheme)
        badge->SetSymbolColor(switchedOn ? scheme->vortex : scheme->switchOff);
    if (auto* animation = padAnimation.Get()) {
        if (switchedOn)
            animation->Play();
        else
            animation->Stop();
    }
}

void FloorVortex::Switch(bool state) {
    switchedOn = state;
    ShowSwitchState();
}

void FloorVortex::MovementInStarted(Block& block) {
    if (!switchedOn)
        return;
    blockMovementDirection = block.MovementDirectionTransformed();
    // The stop on this vortex is not a move of its own: the passage counts once.
    if (auto* limited = block.GetComponent<IMoveLimit>())
        limited->SkipNextDecrementOn(GetEntity().Position());
    // Nor is it heard: the block settles once, where the passage ends.
    block.SilenceNextSettle();
}

void FloorVortex::MovementInAction(Block& block) {
    const FloorPair* paired = PairedObject.Get();
    // FloorPair has tested only the paired pad's switch, so this pad's own is tested here.
    if (!switchedOn || !paired) {
        sounds::Play(block, sounds::kBlockSettle);  // it stays here after all
        sounds::Buzz(block, sounds::kSettleBuzzMs);
        block.StopFinishedDefault();
        return;
    }
    sounds::Play(*this, sounds::kVortex);
    // The block must be moved first, so that the new move starts from the paired square.
    block.GetEntity().SetPosition(paired->GetEntity().Position());
    block.StartMove(blockMovementDirection);
}

}  // namespace glissade
