#include "content/pictures/PictureFactory.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/pictures/BackgroundPictures.h"
#include "content/pictures/BadgePictures.h"
#include "content/pictures/BlockPictures.h"
#include "content/pictures/GadgetIcons.h"
#include "content/pictures/HandPicture.h"
#include "content/pictures/PadPictures.h"
#include "content/pictures/PatternPictures.h"
#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Sdf.h"
#include "content/pictures/SoundIcons.h"

namespace glissade {

namespace {

using engine::Color;
using engine::Vec2;
using sdf::Coverage;
using sdf::Gaussian;
using sdf::Grey;
using sdf::SmoothStep;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBlockCorner = kBlockPictureCorner;

// A soft spark: a bright core that fades smoothly into its glow.
std::shared_ptr<const engine::Image> Spark() {
    PictureCanvas canvas(0.5f, 0.5f);
    const float radius = canvas.HalfSize().x;
    canvas.Paint([&](Vec2 p) {
        const float r = p.Length() / radius;
        const float core = 1 - SmoothStep(0.12f, 0.32f, r);
        const float glow = std::exp(-5.0f * r * r) * (1 - SmoothStep(0.7f, 1.0f, r));
        return Grey(1, core + glow * (1 - core));
    });
    return canvas.Finish();
}

// The scene transition's cover: a field of block-like rounded tiles, lighter towards the
// middle, drawn white so that the level's colours tint it. Seen across the whole screen,
// so the tiles are few and large, and their edges soft.
std::shared_ptr<const engine::Image> TransitionCover() {
    PictureCanvas canvas(1, 1, 512);
    const float pixel = canvas.PixelSize() * 7;  // in tiles
    canvas.Paint([&](Vec2 p) {
        constexpr float kTiles = 7;
        const Vec2 cell{(p.x + 0.5f) * kTiles, (p.y + 0.5f) * kTiles};
        const Vec2 local{cell.x - std::floor(cell.x) - 0.5f, cell.y - std::floor(cell.y) - 0.5f};
        const float tile = sdf::RoundedBox(local, {0.38f, 0.38f}, 0.12f);
        const float inTile = Coverage(tile, pixel);
        const float glow = 1 - 0.35f * SmoothStep(0.0f, 0.75f, std::sqrt(p.x * p.x + p.y * p.y));
        return Grey((0.72f + 0.28f * inTile) * glow, 1);
    });
    return canvas.Finish();
}

// What a locked level's tile shows instead of its preview: a dark card with a padlock cut
// out of it (the tile draws it faint).
std::shared_ptr<const engine::Image> LockedPreview() {
    PictureCanvas canvas(0.62f, 1, 256);
    const float pixel = canvas.PixelSize();
    const Vec2 half = canvas.HalfSize();
    canvas.Paint([&](Vec2 p) {
        const float card =
            sdf::RoundedBox(p, {half.x - 1.5f * pixel, half.y - 1.5f * pixel}, 0.05f);
        // The lock: a rounded body and, above it, the shackle's arch and legs.
        const float body = sdf::RoundedBox(p - Vec2{0, -0.06f}, {0.15f, 0.12f}, 0.03f);
        const Vec2 top{0, 0.09f};
        float shackle = std::abs((p - top).Length() - 0.09f) - 0.025f;
        if (p.y < top.y)
            shackle = std::min(sdf::Segment(p, {-0.09f, top.y}, {-0.09f, -0.02f}),
                               sdf::Segment(p, {0.09f, top.y}, {0.09f, -0.02f})) -
                      0.025f;
        const float lock = std::min(body, shackle);
        const float shade = 0.2f + 0.6f * Coverage(lock, pixel);
        return Grey(shade, Coverage(card, pixel));
    });
    return canvas.Finish();
}

// The corners of the stars' five points, round the middle of a unit box.
std::vector<Vec2> StarPoints() {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? 0.48f : 0.2f;
        const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
        points.push_back({r * std::cos(a), r * std::sin(a) - 0.02f});
    }
    return points;
}

// The star a first completion wins: five soft points, white for the level's colours.
std::shared_ptr<const engine::Image> Star() {
    PictureCanvas canvas(1, 1, 256);
    const float pixel = canvas.PixelSize();
    const std::vector<Vec2> points = StarPoints();
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::Polygon(p, points) - 0.02f;
        const float shade = 1 - 0.18f * SmoothStep(-0.2f, 0.0f, d);
        return Grey(shade, Coverage(d, pixel));
    });
    return canvas.Finish();
}

// The star not yet won: the same five points as a rim, for a stage still to finish.
std::shared_ptr<const engine::Image> StarOutlined() {
    PictureCanvas canvas(1, 1, 256);
    const float pixel = canvas.PixelSize();
    const std::vector<Vec2> points = StarPoints();
    canvas.Paint([&](Vec2 p) {
        // A rim a tenth of the box wide, rounded like the filled star's points.
        const float d = std::abs(sdf::Polygon(p, points) + 0.03f) - 0.05f;
        return Grey(1, Coverage(d, pixel));
    });
    return canvas.Finish();
}

// The way on: a rounded chevron pointing right.
std::shared_ptr<const engine::Image> NextIcon() {
    PictureCanvas canvas(1, 1, 128);
    const float pixel = canvas.PixelSize();
    canvas.Paint([&](Vec2 p) {
        const float d = std::min(sdf::Segment(p, {-0.18f, 0.3f}, {0.16f, 0}),
                                 sdf::Segment(p, {0.16f, 0}, {-0.18f, -0.3f})) -
                        0.09f;
        return Grey(1, Coverage(d, pixel));
    });
    return canvas.Finish();
}

// Plain white, for what is tinted whole (the shade over a scene on its way out).
std::shared_ptr<const engine::Image> Solid() {
    PictureCanvas canvas(1, 1);
    canvas.Paint([](Vec2) { return Grey(1, 1); });
    return canvas.Finish();
}

// The keyboard's selection: a bright rounded frame just outside a block's edge, with a soft
// halo, so that it reads on every block colour and floor.
std::shared_ptr<const engine::Image> SelectionFrame() {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    canvas.Paint([&](Vec2 p) {
        const float box = sdf::RoundedBox(p, {0.47f, 0.47f}, kBlockCorner + 0.03f);
        const float line = std::fabs(box) - 0.018f;
        const float alpha = std::max(Coverage(line, pixel), 0.45f * Gaussian(box, 0.035f));
        return Grey(1, alpha);
    });
    return canvas.Finish();
}

// The user interface's pictures are painted one unit a pixel, so that their slice borders
// read in picture pixels.
std::shared_ptr<const engine::Image> UiPanel() {
    constexpr float kSide = 2 * kUiPanelBorder + 28;
    PictureCanvas canvas(kSide, kSide, 1);
    const float half = canvas.HalfSize().x - 1.5f;  // a clear rim for soft sampling
    canvas.Paint([&](Vec2 p) {
        return Grey(1, Coverage(sdf::RoundedBox(p, {half, half}, kUiPanelRadius), 1));
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> UiPanelShadow() {
    constexpr float kSide = 2 * kUiPanelShadowBorder + 28;
    PictureCanvas canvas(kSide, kSide, 1);
    // The panel's shape, kUiPanelShadowSpread inside the picture's edge, fading out over
    // that distance on both sides of its outline.
    const float half = canvas.HalfSize().x - kUiPanelShadowSpread;
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::RoundedBox(p, {half, half}, kUiPanelRadius);
        return Grey(0, 1 - SmoothStep(-kUiPanelShadowSpread, kUiPanelShadowSpread, d));
    });
    return canvas.Finish();
}

}  // namespace

void AddGamePictures(engine::PictureRegistry& registry) {
    AddBlockPictures(registry);
    registry.Add("selection-frame", SelectionFrame());
    registry.Add("transition-cover", TransitionCover());
    registry.Add("transition-shade", Solid());
    registry.Add("star", Star());
    registry.Add("star-outlined", StarOutlined());
    registry.Add("locked-preview", LockedPreview());
    registry.Add("next-icon", NextIcon());
    registry.Add("spark", Spark());
    registry.Add(kUiPanel, UiPanel());
    registry.Add(kUiPanelShadow, UiPanelShadow());
    AddPadPictures(registry);
    AddGadgetIcons(registry);
    AddBadgePictures(registry);
    AddHandPicture(registry);
    AddSoundIcons(registry);
    AddPatternPictures(registry);
    AddBackgroundPictures(registry);
}

}  // namespace glissade
