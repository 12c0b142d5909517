#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace engine {

// A run's pseudo-random numbers. Seeded from the clock unless a seed is given (--seed),
// which makes a headless run repeatable. Each engine draws from the one its session
// hands it, so two sessions in one process never disturb each other's sequence.
class Random {
  public:
    explicit Random(std::optional<std::uint32_t> seed = std::nullopt);

    void Seed(std::uint32_t seed) { generator_.seed(seed); }
    std::mt19937& Generator() { return generator_; }
    // A uniform index from 0 to count - 1; count must be positive.
    std::size_t Index(std::size_t count);
    // Uniform in [from, to].
    float Range(float from, float to);
    int Range(int from, int to);

  private:
    std::mt19937 generator_;
};

}  // namespace engine
