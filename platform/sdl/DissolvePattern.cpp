/*
 * Makes a picture dissolve in cloudy patches. The constructor lays noise over the picture, sorts
 * the visible pixels by it and stores each one's place as a rank; Remaining and Edge compare that
 * rank with the amount to scale alpha. The ranks do not change afterwards, so amounts can be asked
 * for in any order, but the picture passed in must have as many pixels as the one ranked.
 */
#include "platform/sdl/DissolvePattern.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <stdexcept>

namespace platform {

namespace {

// Divided by pixelsPerUnit later, so the patches keep their size in units at any resolution.
constexpr float kCellsPerUnit = 7;
constexpr float kSoftness = 0.02f;  // in rank, how gradually a pixel fades out
// Also in rank: the glow has faded out this far ahead of the amount.
constexpr float kEdgeWidth = 0.06f;

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Hashes a grid point to a repeatable value from 0 to just under 1, so that neighbouring cells
// agree on the corners they share. The low 24 bits are used because a float holds them exactly.
float Lattice(int x, int y) {
    auto h =
        static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

// Blends the values at the cell's four corners. The smoothed weights level off at the cell
// borders, which avoids visible creases there.
float ValueNoise(float x, float y) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = SmoothStep(0, 1, x - fx);
    const float ty = SmoothStep(0, 1, y - fy);
    const float bottom = Lattice(ix, iy) + (Lattice(ix + 1, iy) - Lattice(ix, iy)) * tx;
    const float top = Lattice(ix, iy + 1) + (Lattice(ix + 1, iy + 1) - Lattice(ix, iy + 1)) * tx;
    return bottom + (top - bottom) * ty;
}

// The weights add up to 1, so the sum stays in the range of a single layer.
float Cloud(float x, float y) {
    return 0.55f * ValueNoise(x, y) + 0.3f * ValueNoise(x * 2.1f + 17, y * 2.1f + 5) +
           0.15f * ValueNoise(x * 4.3f + 3, y * 4.3f + 29);
}

void CheckSize(const engine::Image& picture, std::size_t pixels) {
    if (picture.rgba.size() != pixels * 4)
        throw std::invalid_argument("dissolve pattern used with a picture of another size");
}

}  // namespace

DissolvePattern::DissolvePattern(const engine::Image& picture) {
    const std::size_t pixels =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    CheckSize(picture, pixels);
    std::vector<float> noise(pixels);
    std::vector<std::size_t> visible;
    const float scale = kCellsPerUnit / picture.pixelsPerUnit;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                static_cast<std::size_t>(x);
            noise[i] = Cloud(static_cast<float>(x) * scale, static_cast<float>(y) * scale);
            if (picture.rgba[i * 4 + 3] > 0)
                visible.push_back(i);
        }
    }
    // Ranking turns the bell-shaped noise into an even spread, so the dissolve advances
    // at a steady pace and its amount is the share of the picture that is gone.
    std::sort(visible.begin(), visible.end(),
              [&](std::size_t a, std::size_t b) { return noise[a] < noise[b]; });
    // Clear pixels keep rank 1; their alpha is 0, so no factor can make them show.
    rank_.assign(pixels, 1.0f);
    // The half puts each rank in the middle of its step: four visible pixels get 0.125, 0.375,
    // 0.625 and 0.875.
    for (std::size_t order = 0; order < visible.size(); ++order) {
        rank_[visible[order]] =
            (static_cast<float>(order) + 0.5f) / static_cast<float>(visible.size());
    }
}

engine::Image DissolvePattern::Remaining(const engine::Image& picture, float amount) const {
    CheckSize(picture, rank_.size());
    engine::Image result = picture;
    for (std::size_t i = 0; i < rank_.size(); ++i) {
        // At amount 0.5, ranks up to 0.5 are gone, 0.51 keeps half its alpha and 0.52 upwards is
        // untouched.
        const float keep = SmoothStep(amount, amount + kSoftness, rank_[i]);
        std::uint8_t& alpha = result.rgba[i * 4 + 3];
        alpha = static_cast<std::uint8_t>(std::lround(alpha * keep));
    }
    return result;
}

engine::Image DissolvePattern::Edge(const engine::Image& picture, float amount) const {
    CheckSize(picture, rank_.size());
    engine::Image result = picture;
    for (std::size_t i = 0; i < rank_.size(); ++i) {
        const float r = rank_[i];
        // At amount 0.5 the glow rises from rank 0.48 to 0.5, is full up to 0.52 and is gone at
        // 0.56.
        const float glow = SmoothStep(amount - kSoftness, amount, r) *
                           (1 - SmoothStep(amount + kSoftness, amount + kEdgeWidth, r));
        std::uint8_t* pixel = result.rgba.data() + i * 4;
        pixel[0] = pixel[1] = pixel[2] = 255;
        // Scaled from the picture's own alpha, so the glow stays inside its shape.
        pixel[3] = static_cast<std::uint8_t>(std::lround(pixel[3] * glow));
    }
    return result;
}

}  // namespace platform
