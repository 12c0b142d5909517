#include "content/pictures/HandPicture.h"

#include <algorithm>

#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Sdf.h"

namespace glissade {

namespace {

using engine::Color;
using engine::Vec2;
using sdf::Coverage;
using sdf::Grey;

constexpr float kPixelsPerUnit = 256;  // crisp at the size of a square on a phone

float Capsule(Vec2 p, Vec2 a, Vec2 b, float radius) {
    return sdf::Segment(p, a, b) - radius;
}

float Union(float a, float b) {
    return std::min(a, b);
}

std::shared_ptr<const engine::Image> Hand() {
    PictureCanvas canvas(kHandSize.x, kHandSize.y, kPixelsPerUnit);
    // The shapes below are measured on a hand 0.8 units wide, and scaled to the picture.
    const float scale = kHandSize.x / 0.8f;
    const float pixel = canvas.PixelSize() / scale;
    const Vec2 half = canvas.HalfSize() / scale;
    // The fingertip's centre sits just inside the picture at kHandFingertip.
    const Vec2 tip{kHandFingertip.x * 2 * half.x - half.x,
                   kHandFingertip.y * 2 * half.y - half.y - 0.07f};
    constexpr float kFinger = 0.062f;
    constexpr float kOutline = 0.022f;
    canvas.Paint([&](Vec2 unscaled) {
        const Vec2 p = unscaled / scale;
        // The pointing finger, the three folded ones beside it, the thumb and the palm.
        float d = Capsule(p, tip, tip + Vec2{0, -0.42f}, kFinger);
        for (int i = 0; i < 3; ++i) {
            const float x = tip.x + 0.115f + 0.1f * static_cast<float>(i);
            const float top = tip.y - 0.33f - 0.025f * static_cast<float>(i);
            d = Union(d, Capsule(p, {x, top}, {x, top - 0.14f}, kFinger - 0.004f));
        }
        d = Union(d, Capsule(p, {tip.x - 0.05f, tip.y - 0.56f}, {tip.x - 0.17f, tip.y - 0.42f},
                             kFinger - 0.002f));
        d = Union(d, sdf::RoundedBox(p - Vec2{tip.x + 0.11f, tip.y - 0.6f}, {0.18f, 0.17f}, 0.1f));
        // A cuff of sleeve under the palm.
        const float cuff =
            sdf::RoundedBox(p - Vec2{tip.x + 0.11f, tip.y - 0.83f}, {0.17f, 0.07f}, 0.03f);
        // Light skin lit from the top left, a dark outline round everything, the lines
        // between the fingers drawn in the outline's shade.
        const float shade = 0.93f + 0.07f * sdf::SmoothStep(-0.3f, 0.3f, p.y - p.x);
        const float inside = Coverage(d, pixel);
        const float sleeve = Coverage(cuff, pixel);
        const float outline = Coverage(std::min(d, cuff) - kOutline, pixel);
        Color c = Grey(0.18f, outline);
        const float body = std::max(inside, sleeve);
        if (body > 0) {
            const float tone = sleeve > inside ? 0.55f : shade;
            const float blend = body;
            c = {c.r + (tone - c.r) * blend, c.g + (tone - c.g) * blend, c.b + (tone - c.b) * blend,
                 std::max(c.a, body)};
        }
        return c;
    });
    return canvas.Finish();
}

}  // namespace

void AddHandPicture(engine::PictureRegistry& registry) {
    registry.Add(kHandPicture, Hand());
}

}  // namespace glissade
