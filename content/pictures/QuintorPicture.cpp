#include "content/pictures/QuintorPicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Sdf.h"

namespace glissade {

namespace {

using engine::Color;
using engine::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;

float SmoothUnion(float a, float b, float k) {
    const float h = sdf::Clamp01(0.5f + 0.5f * (b - a) / k);
    return b + (a - b) * h - k * h * (1 - h);
}

// A jigsaw piece centred on the origin: knobs up and to the right, notches on the other
// two sides, `scale` times the gadget icon's size.
float Piece(Vec2 p, float scale) {
    const float half = 0.26f * scale;
    const float knob = 0.14f * scale;
    const float reach = 0.06f * scale;
    const float notch = 0.1f * scale;
    const float shift = (reach + knob) / 2;
    const Vec2 q = p + Vec2{shift, shift};
    float d = sdf::RoundedBox(q, {half, half}, 0.06f * scale);
    for (const Vec2 at : {Vec2{0, half + reach}, Vec2{half + reach, 0}})
        d = SmoothUnion(d, sdf::Circle(q - at, knob), 0.05f * scale);
    for (const Vec2 at : {Vec2{-half, 0}, Vec2{0, -half}})
        d = std::max(d, -sdf::Circle(q - at, notch));
    return d;
}

// Five small diamonds on a circle, the first straight up.
float FivePoints(Vec2 p, float radius, float size) {
    float d = 1e9f;
    for (int i = 0; i < 5; ++i) {
        const float angle = kPi / 2 + 2 * kPi * static_cast<float>(i) / 5;
        const Vec2 at{radius * std::cos(angle), radius * std::sin(angle)};
        const Vec2 q = p - at;
        d = std::min(d, (std::abs(q.x) + std::abs(q.y)) / std::numbers::sqrt2_v<float> - size);
    }
    return d;
}

}  // namespace

void AddQuintorPicture(engine::PictureRegistry& registry) {
    PictureCanvas canvas(1, 1, 256);
    const float pixel = canvas.PixelSize();
    canvas.Paint([&](Vec2 p) {
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        // The halo: brightest round the piece, gone at the square's edge.
        const float halo = 0.5f * (1 - sdf::SmoothStep(0.08f, 0.5f, r));
        const float ring = sdf::Coverage(sdf::Ring(p, 0.4f, 0.012f), pixel) * 0.7f;
        const float points = sdf::Coverage(FivePoints(p, 0.4f, 0.035f), pixel);
        const float pieceDistance = Piece(p, 0.95f);
        const float piece = sdf::Coverage(pieceDistance, pixel);
        // Lit from within: white at its heart, a little darker towards its outline.
        const float shade = 1 - 0.25f * sdf::SmoothStep(-0.12f, 0.0f, pieceDistance);
        const float alpha = std::max({halo, ring, points, piece});
        const float grey = piece > 0 ? 1 + (shade - 1) * piece : 1;
        return Color{grey, grey, grey, alpha};
    });
    registry.Add(kQuintorPicture, canvas.Finish());
}

}  // namespace glissade
