#include "content/pictures/SoundIcons.h"

#include <algorithm>
#include <array>
#include <numbers>

#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Sdf.h"

namespace glissade {

namespace {

using engine::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;
// The box is one unit a side, centred on the origin.
constexpr float kLine = 0.085f;
constexpr float kHalfLine = kLine / 2;

// The speaker: a small box and the cone that opens to the right of it, slightly rounded.
float Speaker(Vec2 p) {
    constexpr float rounding = 0.025f;
    const Vec2 box = p - Vec2{-0.31f, 0};
    const float body = sdf::RoundedBox(box, {0.085f, 0.115f}, rounding);
    static constexpr std::array<Vec2, 4> kCone{
        Vec2{-0.25f, -0.115f + rounding}, Vec2{-0.02f, -0.31f + rounding},
        Vec2{-0.02f, 0.31f - rounding}, Vec2{-0.25f, 0.115f - rounding}};
    const float cone = sdf::Polygon(p, kCone) - rounding;
    return std::min(body, cone);
}

// Two arcs spreading from the cone's mouth, their ends rounded.
float Waves(Vec2 p) {
    const Vec2 centre{-0.02f, 0};
    const float from = -0.27f * kPi;
    const float to = 0.27f * kPi;
    const float inner = sdf::Arc(p, centre, 0.19f, from, to);
    const float outer = sdf::Arc(p, centre, 0.35f, from, to);
    return std::min(inner, outer) - kHalfLine;
}

// A cross right of the speaker, where the waves would be.
float Cross(Vec2 p) {
    const Vec2 centre{0.25f, 0};
    const float arm = 0.12f;
    const float a = sdf::Segment(p, centre + Vec2{-arm, -arm}, centre + Vec2{arm, arm});
    const float b = sdf::Segment(p, centre + Vec2{-arm, arm}, centre + Vec2{arm, -arm});
    return std::min(a, b) - kHalfLine;
}

template <class Shape>
std::shared_ptr<const engine::Image> Icon(Shape shape) {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    canvas.Paint([&](Vec2 p) { return engine::Color{1, 1, 1, sdf::Coverage(shape(p), pixel)}; });
    return canvas.Finish();
}

}  // namespace

void AddSoundIcons(engine::PictureRegistry& registry) {
    registry.Add(kSoundOnIcon, Icon([](Vec2 p) { return std::min(Speaker(p), Waves(p)); }));
    registry.Add(kSoundOffIcon, Icon([](Vec2 p) { return std::min(Speaker(p), Cross(p)); }));
}

}  // namespace glissade
