#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace glissade {

class Block;

// On the trigger area one unit ahead of a moving block: tells the block when a solid
// obstacle (a wall tile or another block) comes into it, so that it brakes in time.
class BlockCollisionWarning : public engine::ComponentBase<BlockCollisionWarning> {
  public:
    engine::Handle<glissade::Block> Block;

    void OnTriggerEnter(engine::Collider& other) override;
    void RemapReferences(engine::ReferenceRemap& remap) override;
};

}  // namespace glissade
