#include "engine/core/Random.h"

#include <cassert>
#include <chrono>

namespace engine {

std::mt19937& RandomGenerator() {
    static std::mt19937 generator(
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

void SeedRandom(std::uint32_t seed) {
    RandomGenerator().seed(seed);
}

std::size_t RandomIndex(std::size_t count) {
    assert(count > 0);
    std::uniform_int_distribution<std::size_t> pick(0, count - 1);
    return pick(RandomGenerator());
}

}  // namespace engine
