#include "content/pictures/BadgePictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Sdf.h"

namespace glissade {

namespace {

using engine::Color;
using engine::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;

// The seal: a disc with a scalloped edge, a dark rim a few pixels wide around it so that it
// stands off a pale card and a light ring inside that for a dark one, and a soft light from
// the top left.
float Seal(Vec2 p) {
    const float angle = std::atan2(p.y, p.x);
    return p.Length() - (0.42f + 0.035f * std::cos(12 * angle));
}

// A badge: the seal in `fill`, the sign (a signed distance, negative inside) in white.
template <class Sign>
std::shared_ptr<const engine::Image> Badge(Color fill, Sign sign) {
    PictureCanvas canvas(1, 1, 256);
    const float pixel = canvas.PixelSize();
    const Color rim = engine::Lerp(fill, Color{0, 0, 0, 1}, 0.45f);
    canvas.Paint([&](Vec2 p) {
        const float seal = Seal(p);
        const float light = 0.12f * sdf::Clamp01(0.5f + (p.y - p.x) * 0.8f);
        const Color lit = engine::Lerp(fill, Color::White(), light);
        // Inside the dark rim a light ring, which stands off a dark card as the rim does a
        // pale one.
        Color c = engine::Lerp(rim, Color::White(), sdf::Coverage(seal + 0.02f, pixel));
        c = engine::Lerp(c, lit, sdf::Coverage(seal + 0.05f, pixel));
        c = engine::Lerp(c, Color::White(), sdf::Coverage(sign(p), pixel));
        c.a = sdf::Coverage(seal, pixel);
        return c;
    });
    return canvas.Finish();
}

// A four-pointed sparkle: something new. Its points are worked out once, not per pixel.
float Sparkle(Vec2 p) {
    static const std::array<Vec2, 8> points = [] {
        std::array<Vec2, 8> star{};
        for (std::size_t i = 0; i < star.size(); ++i) {
            const float radius = i % 2 == 0 ? 0.27f : 0.075f;
            const float angle = kPi / 2 + static_cast<float>(i) * kPi / 4;
            star[i] = Vec2{std::cos(angle), std::sin(angle)} * radius;
        }
        return star;
    }();
    return sdf::Polygon(p, points) - 0.012f;
}

// A lightning bolt: a hard one.
float Bolt(Vec2 p) {
    static constexpr std::array<Vec2, 7> points = {{{0.06f, 0.29f},
                                                    {-0.15f, -0.02f},
                                                    {-0.01f, -0.02f},
                                                    {-0.07f, -0.29f},
                                                    {0.15f, 0.05f},
                                                    {0.01f, 0.05f},
                                                    {0.09f, 0.29f}}};
    return sdf::Polygon(p, points) - 0.01f;
}

// A flag on its pole: the pole a bar, the flag a pennant flying to the right from its top.
float Flag(Vec2 p) {
    const float pole = sdf::Segment(p, {-0.1f, -0.24f}, {-0.1f, 0.25f}) - 0.03f;
    static constexpr std::array<Vec2, 3> pennant = {
        {{-0.1f, 0.25f}, {-0.1f, 0.04f}, {0.2f, 0.145f}}};
    const float cloth = sdf::Polygon(p, pennant) - 0.012f;
    // The hole at the pole's foot: a flat disc.
    const float hole = sdf::RoundedBox(p - Vec2{-0.04f, -0.255f}, {0.13f, 0.02f}, 0.02f);
    return std::min({pole, cloth, hole});
}

// The par mark: a disc, not a seal, with the same dark rim and light.
std::shared_ptr<const engine::Image> ParMark() {
    PictureCanvas canvas(1, 1, 256);
    const float pixel = canvas.PixelSize();
    const Color fill{0.14f, 0.42f, 0.86f, 1};
    const Color rim = engine::Lerp(fill, Color{0, 0, 0, 1}, 0.45f);
    canvas.Paint([&](Vec2 p) {
        const float disc = p.Length() - 0.44f;
        const float light = 0.12f * sdf::Clamp01(0.5f + (p.y - p.x) * 0.8f);
        const Color lit = engine::Lerp(fill, Color::White(), light);
        // The badges' edge: a dark rim for a pale ground and a light ring inside it for a
        // dark one, wide enough to hold the disc off a ground of middle lightness too.
        Color c = engine::Lerp(rim, Color::White(), sdf::Coverage(disc + 0.015f, pixel));
        c = engine::Lerp(c, lit, sdf::Coverage(disc + 0.065f, pixel));
        c = engine::Lerp(c, Color::White(), sdf::Coverage(Flag(p), pixel));
        c.a = sdf::Coverage(disc, pixel);
        return c;
    });
    return canvas.Finish();
}

}  // namespace

constexpr std::string_view kBadgePrefix = "badge-";

std::string MenuBadgePicture(std::string_view badge) {
    return std::string(kBadgePrefix) + std::string(badge);
}

std::string_view BadgeOfPicture(std::string_view picture) {
    return picture.starts_with(kBadgePrefix) ? picture.substr(kBadgePrefix.size())
                                             : std::string_view{};
}

void AddBadgePictures(engine::PictureRegistry& registry) {
    registry.Add(MenuBadgePicture("new"), Badge(Color{0.13f, 0.62f, 0.36f, 1}, Sparkle));
    registry.Add(MenuBadgePicture("challenge"), Badge(Color{0.82f, 0.2f, 0.16f, 1}, Bolt));
    registry.Add(kParMarkPicture, ParMark());
}

}  // namespace glissade
