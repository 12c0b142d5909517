#pragma once

#include <cstdint>
#include <random>

namespace engine {

// A seeded generator whose draws are the same on every build. The Mersenne twister's own
// output is fixed by the language, but the standard distributions are not (two standard
// libraries may turn the same output into different numbers), so ranges are drawn here by
// rejection from the raw 32-bit output.
class StableRandom {
  public:
    explicit StableRandom(std::uint32_t seed) : generator_(seed) {}

    // A whole number from `from` to `to`, both included; `from` when the range is empty.
    int Range(int from, int to);
    // The next raw 32-bit output.
    std::uint32_t Next() { return static_cast<std::uint32_t>(generator_()); }

  private:
    std::mt19937 generator_;
};

}  // namespace engine
