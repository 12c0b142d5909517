#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>

#include "engine/core/Math.h"

// Signed distances to simple shapes (negative inside), in the units of the point given.
// Pictures are painted from these so that every edge can be anti-aliased exactly.
namespace glissade::sdf {

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

inline float SmoothStep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// A bell that is 1 at 0 and falls to 1/e at `width`: soft glows and rims.
inline float Gaussian(float x, float width) {
    return std::exp(-(x * x) / (width * width));
}

// White, grey or black at `alpha`: pictures are painted in greys and tinted when drawn.
inline engine::Color Grey(float shade, float alpha) {
    return {shade, shade, shade, alpha};
}

inline float Dot(engine::Vec2 a, engine::Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// How much of a pixel `pixel` units wide a shape covers whose edge is `distance` away
// from the pixel's centre.
inline float Coverage(float distance, float pixel) {
    return Clamp01(0.5f - distance / pixel);
}

inline float Circle(engine::Vec2 p, float radius) {
    return p.Length() - radius;
}

// A ring along a circle of `radius`, `halfWidth` either side of it.
inline float Ring(engine::Vec2 p, float radius, float halfWidth) {
    return std::abs(p.Length() - radius) - halfWidth;
}

inline float RoundedBox(engine::Vec2 p, engine::Vec2 halfSize, float cornerRadius) {
    const float qx = std::abs(p.x) - halfSize.x + cornerRadius;
    const float qy = std::abs(p.y) - halfSize.y + cornerRadius;
    const float outside = engine::Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Length();
    return outside + std::min(std::max(qx, qy), 0.0f) - cornerRadius;
}

// Unsigned distance to the segment from a to b; subtract a radius for a capsule.
inline float Segment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 pa = p - a;
    const engine::Vec2 ba = b - a;
    const float lengthSquared = ba.LengthSquared();
    const float h = lengthSquared > 0 ? Clamp01(Dot(pa, ba) / lengthSquared) : 0.0f;
    return (pa - ba * h).Length();
}

// Unsigned distance to the arc of the circle round `centre` that runs counter-clockwise
// from `fromRadians` to `toRadians` (at most one full turn).
inline float Arc(engine::Vec2 p, engine::Vec2 centre, float radius, float fromRadians,
                 float toRadians) {
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    const engine::Vec2 q = p - centre;
    float t = std::atan2(q.y, q.x) - fromRadians;
    t -= kTurn * std::floor(t / kTurn);
    if (t <= toRadians - fromRadians)
        return std::abs(q.Length() - radius);
    const engine::Vec2 start{std::cos(fromRadians) * radius, std::sin(fromRadians) * radius};
    const engine::Vec2 end{std::cos(toRadians) * radius, std::sin(toRadians) * radius};
    return std::min((q - start).Length(), (q - end).Length());
}

// Signed distance to a simple polygon (convex or not) through `vertices` in order.
inline float Polygon(engine::Vec2 p, std::span<const engine::Vec2> vertices) {
    float distance = std::numeric_limits<float>::max();
    bool inside = false;
    for (std::size_t i = 0, j = vertices.size() - 1; i < vertices.size(); j = i++) {
        const engine::Vec2 a = vertices[j];
        const engine::Vec2 b = vertices[i];
        distance = std::min(distance, Segment(p, a, b));
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside ? -distance : distance;
}

// Distance to the nearest of `arms` spiral arms winding out from the centre, evenly spaced
// round it: each arm's radius grows from 0 by the same amount a radian, reaching `outer` at
// `maxAngle` radians. `halfWidth(angle, along)` gives an arm's half width where it has turned
// `angle` radians and stands `along` from the centre (a constant width, or a taper).
template <class HalfWidth>
float SpiralArms(engine::Vec2 p, int arms, float outer, float maxAngle, HalfWidth halfWidth) {
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    const float growth = outer / maxAngle;  // radius gained per radian
    const float r = p.Length();
    const float theta = std::atan2(p.y, p.x);
    float d = std::numeric_limits<float>::max();
    for (int arm = 0; arm < arms; ++arm) {
        const float phase = theta + kTurn * static_cast<float>(arm) / static_cast<float>(arms);
        // The turns of this arm nearest the point's radius.
        const float k0 = std::round((r / growth - phase) / kTurn);
        for (float k = k0 - 1; k <= k0 + 1; ++k) {
            const float angle = phase + kTurn * k;
            if (angle < 0 || angle > maxAngle)
                continue;
            const float along = growth * angle;
            d = std::min(d, std::abs(r - along) - halfWidth(angle, along));
        }
    }
    return d;
}

}  // namespace glissade::sdf
