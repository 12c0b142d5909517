#include "gadgets/BlockStopper.h"

#include "core/Block.h"
#include "core/GridHelper.h"
#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"

namespace glissade {

void BlockStopper::OnTriggerEnter(engine::Collider& other) {
    const engine::Vec3 centre = GetEntity().Position();
    // A block standing here is leaving (or another block already holds the square):
    // let it go.
    if (GridHelper::OccupiedBy<Block>(GetScene(), centre))
        return;
    auto* block = other.GetEntity().GetComponent<Block>();
    if (!block || !block->Moving())
        return;
    if (!GridHelper::WillPassThroughCentre(*block, GetEntity()))
        return;
    block->MoveToFixedTarget(centre);
}

}  // namespace glissade
