/*
 * Each draw moves one shared generator on, so a seed repeats a run only when the same draws come
 * in the same order.
 */
#include "engine/core/Random.h"

#include <cassert>
#include <chrono>

namespace engine {

Random::Random(std::optional<std::uint32_t> seed)
    : generator_(seed ? *seed
                      : static_cast<std::uint32_t>(
                            std::chrono::system_clock::now().time_since_epoch().count())) {}

std::size_t Random::Index(std::size_t count) {
    assert(count > 0);
    // Both ends are included: a count of 6 gives 0 to 5.
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(generator_);
}

float Random::Range(float from, float to) {
    return std::uniform_real_distribution<float>(from, to)(generator_);
}

int Random::Range(int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(generator_);
}

}  // namespace engine
