#pragma once

#include "engine/core/Component.h"
#include "gadgets/IFloorPad.h"

namespace glissade {

// Catches a block whose path crosses the centre of its square and brings it to rest
// there. Part of every pad that catches a sliding block.
class BlockStopper : public engine::ComponentBase<BlockStopper>, public IFloorPad {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace glissade
