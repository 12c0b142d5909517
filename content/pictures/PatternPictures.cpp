#include "content/pictures/PatternPictures.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Sdf.h"

namespace glissade {

namespace {

using engine::Color;
using engine::Vec2;
using sdf::SmoothStep;

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr float kWallPatternSide = 2;  // units

// A fixed pseudo-random value in [0, 1) for a lattice point, the same on every build.
float LatticeValue(int x, int y, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Smooth value noise that repeats every `period` lattice cells, so that a picture of a
// whole number of periods tiles without a seam.
float PeriodicNoise(Vec2 p, int period, std::uint32_t salt) {
    const int x0 = static_cast<int>(std::floor(p.x));
    const int y0 = static_cast<int>(std::floor(p.y));
    const float fx = p.x - static_cast<float>(x0);
    const float fy = p.y - static_cast<float>(y0);
    auto at = [&](int x, int y) {
        return LatticeValue(((x % period) + period) % period, ((y % period) + period) % period,
                            salt);
    };
    const float sx = fx * fx * (3 - 2 * fx);
    const float sy = fy * fy * (3 - 2 * fy);
    const float bottom = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float top = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return bottom + (top - bottom) * sy;
}

// The plain floor tile's shade (its soft grid line at the edges) with `texture`, from -1
// to 1, moving it by up to kFloorPatternDepth.
std::shared_ptr<const engine::Image> FloorPattern(const std::function<float(Vec2)>& texture) {
    PictureCanvas canvas(1, 1);
    const float half = canvas.HalfSize().x;
    const float pixel = canvas.PixelSize();
    canvas.Paint([&](Vec2 p) {
        const float edge = half - std::max(std::abs(p.x), std::abs(p.y));
        const float base = 1 - 0.14f * (1 - SmoothStep(0, 1.5f * pixel, edge));
        const float t = std::clamp(texture(p), -1.0f, 1.0f);
        // Only darker than the tile, never lighter than white.
        const float shade = base * (1 - kFloorPatternDepth * 0.5f * (t + 1));
        return Color{shade, shade, shade, 1};
    });
    return canvas.Finish();
}

// A wall texture: `darkening` from 0 (none) to 1 (kWallPatternDepth), over two units.
std::shared_ptr<const engine::Image> WallPattern(const std::function<float(Vec2)>& darkening) {
    PictureCanvas canvas(kWallPatternSide, kWallPatternSide);
    const Vec2 half = canvas.HalfSize();
    canvas.Paint([&](Vec2 p) {
        // From the bottom-left corner, 0 to 2 units each way.
        const float d = std::clamp(darkening({p.x + half.x, p.y + half.y}), 0.0f, 1.0f);
        const float shade = 1 - kWallPatternDepth * d;
        return Color{shade, shade, shade, 1};
    });
    return canvas.Finish();
}

// Fine woven threads, across and up.
float Linen(Vec2 p) {
    const float across = std::sin(p.x * kTau * 10) * std::sin(p.y * kTau * 2);
    const float up = std::sin(p.y * kTau * 10) * std::sin(p.x * kTau * 2);
    return 0.6f * across + 0.4f * up;
}

// A scatter of fine specks.
float Speckle(Vec2 p) {
    const float n = PeriodicNoise({(p.x + 0.5f) * 24, (p.y + 0.5f) * 24}, 24, 7);
    return SmoothStep(0.62f, 0.9f, n) * 2 - 1;
}

// Soft diagonal bands.
float Diagonal(Vec2 p) {
    return std::sin((p.x + p.y) * kTau * 4);
}

// Stone courses: six rows of blocks two thirds of a unit long in the two units, each row
// shifted by half a block, so that the joints rarely meet the tiles' own edges.
float Brick(Vec2 p) {
    constexpr float kRow = 1.0f / 3;
    constexpr float kLength = 2.0f / 3;
    const float row = std::floor(p.y / kRow);
    const float shift = std::fmod(row, 2.0f) == 0 ? 0.0f : kLength / 2;
    const float y = p.y - row * kRow;
    const float x = std::fmod(p.x + shift, kLength);
    const float seam = std::min({y, kRow - y, x, kLength - x});
    return 1 - SmoothStep(0.0f, 0.035f, seam);
}

// Crossed diagonal threads, two units a repeat.
float Weave(Vec2 p) {
    const float a = 0.5f + 0.5f * std::sin((p.x + p.y) * kTau * 2);
    const float b = 0.5f + 0.5f * std::sin((p.x - p.y) * kTau * 2);
    return 0.5f * (a * a + b * b);
}

// A cloudy grain.
float Grain(Vec2 p) {
    return 0.65f * PeriodicNoise({p.x * 4, p.y * 4}, 8, 3) +
           0.35f * PeriodicNoise({p.x * 12, p.y * 12}, 24, 5);
}

struct Named {
    const char* name;
    float (*texture)(Vec2);
};

constexpr Named kFloorPatterns[] = {
    {"floor-linen", Linen},
    {"floor-speckle", Speckle},
    {"floor-diagonal", Diagonal},
};
constexpr Named kWallPatterns[] = {
    {"wall-pattern-brick", Brick},
    {"wall-pattern-weave", Weave},
    {"wall-pattern-grain", Grain},
};

}  // namespace

std::vector<std::string> FloorPatternNames() {
    std::vector<std::string> names;
    for (const Named& n : kFloorPatterns)
        names.emplace_back(n.name);
    return names;
}

std::vector<std::string> WallPatternNames() {
    std::vector<std::string> names;
    for (const Named& n : kWallPatterns)
        names.emplace_back(n.name);
    return names;
}

void AddPatternPictures(engine::PictureRegistry& registry) {
    for (const Named& n : kFloorPatterns)
        registry.Add(n.name, FloorPattern(n.texture));
    for (const Named& n : kWallPatterns)
        registry.Add(n.name, WallPattern(n.texture));
}

}  // namespace glissade
