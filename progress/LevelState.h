/*
 * Gives a level's playability three states with fixed 32-bit values.
 */
#pragma once

#include <cstdint>

namespace glissade {

enum class LevelState : std::int32_t { Locked = 0, Available = 1, Completed = 2 };

}  // namespace glissade
