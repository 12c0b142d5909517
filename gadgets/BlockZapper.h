#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "gadgets/IFloorPad.h"

namespace glissade {

// Destroys any block that touches its square, leaving a burst of sparks behind.
class BlockZapper : public engine::ComponentBase<BlockZapper>, public IFloorPad {
  public:
    // Built at the destroyed block's position, unturned.
    engine::Template destructionEffect;

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace glissade
