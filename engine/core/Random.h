#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one program-wide pseudo-random generator. Seeded from the clock when first used,
// unless SeedRandom ran first (--seed), which makes runs repeatable.
std::mt19937& RandomGenerator();
void SeedRandom(std::uint32_t seed);
// A uniform index from 0 to count - 1; count must be positive.
std::size_t RandomIndex(std::size_t count);

}  // namespace engine
