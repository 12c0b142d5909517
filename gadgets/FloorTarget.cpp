#include "gadgets/FloorTarget.h"

#include "core/Block.h"
#include "core/GridHelper.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "gadgets/PadBadge.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

const ColorScheme* FloorTarget::ColorScheme() const {
    return LevelColorScheme(GetScene());
}

namespace {

// A block on its way out of the scene (zapped, merged away) no longer covers anything,
// though it stays in the scene until the frame ends.
const Block* Covering(const engine::Handle<Block>& handle) {
    const Block* block = handle.Get();
    return block && !block->GetEntity().IsMarkedForDestruction() ? block : nullptr;
}

}  // namespace

bool FloorTarget::Activated() const {
    const Block* block = Covering(activatingBlock);
    return switchedOn && block && GridHelper::OnSameSquare(block->GetEntity(), GetEntity());
}

void FloorTarget::OnCreate() {
    ShowSwitchState();
}

void FloorTarget::OnStart() {
    // Resting bodies never report overlaps with a resting pad, so a block that a level
    // places on a target from the start would go unseen until it moved: count it now.
    if (Block* block = GridHelper::OccupiedBy<Block>(GetScene(), GetEntity().Position())) {
        TriggerWith(*block);
    }
}

void FloorTarget::RemapReferences(engine::ReferenceRemap& remap) {
    remap(activatingBlock);
}

void FloorTarget::ShowSwitchState() {
    const glissade::ColorScheme* scheme = ColorScheme();
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (scheme && sprite)
        sprite->SetColor(switchedOn ? scheme->target : scheme->switchOff);
    const std::string& picture = switchedOn ? livePicture : switchedOffPicture;
    if (sprite && !picture.empty())
        sprite->SetPicture(picture);
    if (auto* badge = GetComponent<PadBadge>()) {
        if (scheme)
            badge->SetSymbolColor(switchedOn ? scheme->target : scheme->switchOff);
        if (!picture.empty())
            badge->SetSymbolPicture(picture);
    }
}

void FloorTarget::TriggerWith(Block& block) {
    if (Covering(activatingBlock))
        return;  // the first block to arrive is the one counted
    activatingBlock = engine::HandleTo(&block);
    if (switchedOn)
        block.ChangeOverTargetCount(1);
}

void FloorTarget::OnTriggerEnter(engine::Collider& other) {
    if (auto* block = other.GetEntity().GetComponent<Block>())
        TriggerWith(*block);
}

void FloorTarget::OnTriggerExit(engine::Collider& other) {
    auto* block = other.GetEntity().GetComponent<Block>();
    if (!block || block != activatingBlock.Get())
        return;
    // A block coming to rest here turns static, which ends its overlap: it stays counted.
    if (!block->Moving() && GridHelper::OnSameSquare(block->GetEntity(), GetEntity()))
        return;
    if (switchedOn)
        block->ChangeOverTargetCount(-1);
    activatingBlock.Reset();
}

void FloorTarget::Switch(bool state) {
    switchedOn = state;
    ShowSwitchState();
    if (auto* block = activatingBlock.Get())
        block->ChangeOverTargetCount(state ? 1 : -1);
}

}  // namespace glissade
