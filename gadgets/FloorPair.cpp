#include "gadgets/FloorPair.h"

#include "core/Block.h"
#include "core/GridHelper.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace glissade {

bool FloorPair::Occupied() const {
    return GridHelper::OccupiedBy<Block>(GetScene(), GetEntity().Position()) != nullptr;
}

void FloorPair::RemapReferences(engine::ReferenceRemap& remap) {
    remap(PairedObject);
}

void FloorPair::OnTriggerEnter(engine::Collider& other) {
    // A block resting here, or just sent here from the other pad, moves off freely.
    if (Occupied())
        return;
    auto* block = other.GetEntity().GetComponent<Block>();
    // A diagonal block that bumps at the corner before this pad never comes onto it.
    if (!block || !GridHelper::WillComeOnto(*block, GetEntity()))
        return;
    const FloorPair* paired = PairedObject.Get();
    if (!paired || !paired->SwitchedOn() || paired->Occupied())
        return;
    MovementInStarted(*block);
    block->ClaimMoveEnd(
        *this, [this](Block& b) { MovementFinished(b); }, true);
}

void FloorPair::MovementFinished(Block& block) {
    // Called as the block's handler: this is the token of this pad's own handler.
    const Block::HandlerToken token = block.CurrentHandlerToken();
    const FloorPair* paired = PairedObject.Get();
    if (paired && GridHelper::OnSameSquare(block.GetEntity(), GetEntity()) &&
        paired->SwitchedOn() && !paired->Occupied()) {
        MovementInAction(block);
    } else {
        block.StopFinishedDefault();
    }
    // A block sent on from the paired pad finishes its next stop as any block would.
    block.ThisMovementFinishedUnsubscribe(token);
}

}  // namespace glissade
