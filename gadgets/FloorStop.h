#pragma once

#include "engine/core/Component.h"

namespace glissade {

// The stop pad's look: its picture takes the level's stop colour. The catching is done by
// the BlockStopper beside it.
class FloorStop : public engine::ComponentBase<FloorStop> {
  public:
    void OnCreate() override;
};

}  // namespace glissade
