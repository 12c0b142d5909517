/*
 * Numbers the stages of a movement, with rest at zero.
 */
#pragma once

#include <cstdint>

namespace glissade {

enum class MovementMode : std::int32_t {
    Rest = 0,
    Accelerating = 1,
    Coasting = 2,
    Decelerating = 3,
    FixedTarget = 4,
};

}  // namespace glissade
