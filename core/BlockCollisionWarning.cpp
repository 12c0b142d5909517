#include "core/BlockCollisionWarning.h"

#include "core/Block.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace glissade {

void BlockCollisionWarning::OnTriggerEnter(engine::Collider& other) {
    // Pads are trigger areas and never slow a block; only the first collider of the
    // entity decides, as a tile or a block has just one.
    auto* first = other.GetEntity().GetComponent<engine::Collider>();
    if (!first || first->IsTrigger())
        return;
    if (auto* block = Block.Get())
        block->CollisionWarning();
}

void BlockCollisionWarning::RemapReferences(engine::ReferenceRemap& remap) {
    remap(Block);
}

}  // namespace glissade
