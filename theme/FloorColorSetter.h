#pragma once

#include "engine/core/Component.h"

namespace glissade {

// Gives its entity the scheme's floor colour, once, at creation: a sprite's colour, or,
// on the floor layer (a tilemap without a sprite), the layer's tint.
class FloorColorSetter : public engine::ComponentBase<FloorColorSetter> {
  public:
    void OnCreate() override;
};

}  // namespace glissade
