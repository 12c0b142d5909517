#pragma once

namespace glissade {

// Marks the fixed gadgets laid on single floor squares: targets and every gadget's pad.
// The level checks require each to stand on a square centre.
class IFloorPad {
  public:
    virtual ~IFloorPad() = default;
};

}  // namespace glissade
