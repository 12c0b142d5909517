/*
 * Small value types and helpers for vectors, colours and angles. Operators return new values and
 * compound assignments build on them. Callers give angles in degrees, counter-clockwise positive,
 * and Rotate converts to radians itself.
 */
#pragma once

#include <cmath>
#include <numbers>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    // Compares exactly, without tolerance, so results that differ only by rounding are unequal.
    friend bool operator==(Vec2, Vec2) = default;
    Vec2& operator+=(Vec2 b) { return *this = *this + b; }

    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing distances; the limit must then be squared as well.
    float LengthSquared() const { return x * x + y * y; }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 passes wherever a Vec3 is expected, but its z becomes 0 and does not
    // keep an earlier depth.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }

    Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// RGBA, each channel 0 to 1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    friend bool operator==(Color, Color) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// t is not clamped: 0.5 between 0.2 and 0.6 gives 0.4, while a t outside 0 to 1 overshoots the end
// colours.
inline Color Lerp(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

// Whole-number rounding used for grid squares: halves go to the even neighbour.
inline float RoundHalfEven(float v) {
    // Follows the current floating-point rounding mode, which by default sends 0.5 to 0, and both
    // 1.5 and 2.5 to 2.
    return std::nearbyint(v);
}

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// An angle in degrees brought into [0, 360); a tiny negative angle, which would round up to
// 360, comes out as 0.
inline float Degrees0To360(float degrees) {
    // fmod keeps the sign of its input: -450 leaves -90, which the next step lifts to 270.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0)
        d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

// Rotates v counter-clockwise by `degrees`.
inline Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    // At 90 degrees the cosine is about 0 and the sine 1, so (1, 0) becomes (0, 1) up to rounding.
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace engine
