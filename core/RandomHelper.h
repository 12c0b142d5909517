#pragma once

#include <cassert>
#include <random>
#include <span>

#include "engine/core/Random.h"

namespace glissade {

// Random choices, all drawn from the one program-wide generator.
class RandomHelper {
  public:
    static std::mt19937& generator() { return engine::RandomGenerator(); }

    // A uniformly chosen element; the array must not be empty.
    template <class T>
    static const T& RandomElementOf(std::span<const T> elements) {
        assert(!elements.empty());
        return elements[engine::RandomIndex(elements.size())];
    }
    template <class Container>
    static const auto& RandomElementOf(const Container& elements) {
        return RandomElementOf(std::span(std::data(elements), std::size(elements)));
    }
};

}  // namespace glissade
