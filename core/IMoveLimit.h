#pragma once

#include "engine/core/Math.h"

namespace glissade {

// A block that may only be moved by the player a limited number of times. The rulebook
// asks it before a flick; a pad that sends the block on asks it not to count the stop
// on the pad itself.
class IMoveLimit {
  public:
    virtual ~IMoveLimit() = default;
    // Moves the player may still make with the block.
    virtual int MovesLeft() const = 0;
    // False once the countdown has reached zero; a block whose limit was set to zero or
    // less from the start never counts down and stays movable.
    virtual bool MayMove() const = 0;
    virtual void SkipNextDecrement() = 0;
    // Skips the next decrement only if that stop is on the square of `position` (a pad
    // that took the block in): a block that touches such a pad at a corner as it bumps to a
    // halt beside it has still made a move of its own.
    virtual void SkipNextDecrementOn(engine::Vec3 position) = 0;
};

}  // namespace glissade
