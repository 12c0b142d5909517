#pragma once

#include <cassert>
#include <random>
#include <span>

#include "engine/core/Random.h"

namespace glissade {

// Random choices, drawn from the run's generator (the engine's, which its session owns:
// GetScene().GetEngine().GetRandom()), so a seeded run makes the same choices again.
class RandomHelper {
  public:
    static std::mt19937& generator(engine::Random& random) { return random.Generator(); }

    // A uniformly chosen element; the array must not be empty.
    template <class T>
    static const T& RandomElementOf(engine::Random& random, std::span<const T> elements) {
        assert(!elements.empty());
        return elements[random.Index(elements.size())];
    }
    template <class Container>
    static const auto& RandomElementOf(engine::Random& random, const Container& elements) {
        return RandomElementOf(random, std::span(std::data(elements), std::size(elements)));
    }
};

}  // namespace glissade
