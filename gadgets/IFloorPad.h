#pragma once

namespace glissade {

// Marks the fixed gadgets laid on single floor squares (targets, stop pads, zappers,
// switches, vortices, cloners). The level checks require each to stand on a square centre.
class IFloorPad {
  public:
    virtual ~IFloorPad() = default;
};

}  // namespace glissade
