#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace glissade {

// Decides whether a press lands on a block.
class OverlapChecker : public engine::Component {
  public:
    virtual bool Contains(engine::Vec3 worldPosition) const = 0;
};

}  // namespace glissade
