#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace glissade::testing {

struct Rgb {
    float r, g, b;
};

// The captured pixel whose centre is nearest a screen point (origin bottom left, y up).
inline Rgb At(const engine::Image& image, engine::Vec2 p) {
    const int x = static_cast<int>(std::floor(p.x));
    const int y = image.height - 1 - static_cast<int>(std::floor(p.y));
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {image.rgba[i] / 255.0f, image.rgba[i + 1] / 255.0f, image.rgba[i + 2] / 255.0f};
}

inline bool Close(Rgb a, engine::Color b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Whether the picture shows `expected` at a screen point, within `tolerance` a channel.
inline ::testing::AssertionResult Shows(const engine::Image& shot, engine::Vec2 p,
                                        engine::Color expected, float tolerance = 0.03f) {
    const Rgb c = At(shot, p);
    if (Close(c, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << p.x << ", " << p.y << "): (" << c.r << ", " << c.g << ", " << c.b
           << ") is not (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

}  // namespace glissade::testing
