#include "content/pictures/PictureFactory.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/pictures/BackgroundPictures.h"
#include "content/pictures/GadgetIcons.h"
#include "content/pictures/PatternPictures.h"
#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Sdf.h"
#include "content/pictures/SoundIcons.h"

namespace glissade {

namespace {

using engine::Color;
using engine::Vec2;
using sdf::Coverage;
using sdf::SmoothStep;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBlockSide = 0.9f;
constexpr float kBlockCorner = 0.18f * kBlockSide;

Color Grey(float shade, float alpha) {
    return {shade, shade, shade, alpha};
}

float Gaussian(float x, float width) {
    return std::exp(-(x * x) / (width * width));
}

Vec2 Direction(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

// The block's body. `glint`, from 0 to 1, sweeps a soft band of light diagonally across
// it (the pictures of a turning block); a negative value leaves it out.
std::shared_ptr<const engine::Image> Block(float glint = -1) {
    PictureCanvas canvas(kBlockSide, kBlockSide);
    const float pixel = canvas.PixelSize();
    // A clear margin of a pixel and a half keeps the outline soft where the texture is
    // sampled at its border.
    const float half = canvas.HalfSize().x - 1.5f * pixel;
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::RoundedBox(p, {half, half}, kBlockCorner);
        const float v = p.y / half;  // -1 at the bottom, 1 at the top
        float shade = 0.80f + 0.13f * (v * 0.5f + 0.5f);
        // A lit lip just inside the top edge and a faint shadow inside the bottom one make
        // the flat tile read as a soft, slightly domed glossy piece.
        const float lip = Gaussian(d + 0.05f * kBlockSide, 0.022f * kBlockSide);
        shade += (1 - shade) * 0.85f * lip * SmoothStep(0.05f, 0.6f, v);
        const float shadow = Gaussian(d + 0.03f * kBlockSide, 0.035f * kBlockSide);
        shade -= 0.07f * shadow * SmoothStep(0.1f, 0.7f, -v);
        if (glint >= 0) {
            // From the bottom left corner to the top right one, across the whole face.
            const float along = (p.x + p.y) / (2 * half);
            const float centre = -1.3f + 2.6f * glint;
            shade += (1 - shade) * 0.55f * Gaussian(along - centre, 0.16f);
        }
        return Grey(shade, Coverage(d, pixel));
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> BlockGlow() {
    PictureCanvas canvas(1.5f, 1.5f);
    const float radius = canvas.HalfSize().x;
    canvas.Paint([&](Vec2 p) {
        const float r = p.Length() / radius;
        return Grey(1, std::exp(-3.5f * r * r) * (1 - SmoothStep(0.6f, 1.0f, r)));
    });
    return canvas.Finish();
}

// A chevron just inside the block's edge, pointing out of it at `degrees`.
std::shared_ptr<const engine::Image> BlockArrow(float degrees) {
    PictureCanvas canvas(kBlockSide, kBlockSide);
    const float pixel = canvas.PixelSize();
    const bool diagonal = std::fmod(degrees, 90.0f) != 0;
    // The rounded corners lie further out than the sides, so diagonal arrows sit further
    // from the centre to keep the same look against the edge.
    const float tip = diagonal ? 0.42f : 0.33f;
    constexpr float kArm = 0.085f;
    constexpr float kStroke = 0.026f;
    canvas.Paint([&](Vec2 p) {
        const Vec2 q = engine::Rotate(p, -degrees);
        const Vec2 point{tip, 0};
        const float d = std::min(sdf::Segment(q, point, {tip - kArm, kArm}),
                                 sdf::Segment(q, point, {tip - kArm, -kArm})) -
                        kStroke;
        return Grey(1, Coverage(d, pixel));
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> DragArrowHead() {
    PictureCanvas canvas(0.5f, 0.5f);
    const Vec2 half = canvas.HalfSize();
    const float pixel = canvas.PixelSize();
    constexpr float kRounding = 0.03f;
    // The rounding grows the triangle by its radius, so the corners are set in by as much
    // and the base still ends exactly on the left edge, where the tail meets it.
    const std::array<Vec2, 3> corners{Vec2{-half.x + kRounding, half.y - kRounding - pixel},
                                      Vec2{half.x - kRounding - pixel, 0},
                                      Vec2{-half.x + kRounding, -half.y + kRounding + pixel}};
    canvas.Paint(
        [&](Vec2 p) { return Grey(1, Coverage(sdf::Polygon(p, corners) - kRounding, pixel)); });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> DragArrowTail() {
    // Exactly one unit long, so that stretching it along x by the arrow's length in units
    // draws a bar of that length.
    PictureCanvas canvas(1.0f, 0.125f);
    const float pixel = canvas.PixelSize();
    constexpr float kRadius = 0.05f;
    const float end = canvas.HalfSize().x - kRadius;
    canvas.Paint([&](Vec2 p) {
        return Grey(1, Coverage(sdf::Segment(p, {-end, 0}, {end, 0}) - kRadius, pixel));
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> Disc(float side, float radius) {
    PictureCanvas canvas(side, side);
    const float pixel = canvas.PixelSize();
    canvas.Paint([&](Vec2 p) { return Grey(1, Coverage(sdf::Circle(p, radius), pixel)); });
    return canvas.Finish();
}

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

// A circuit square: a sunken trace filling most of the cell, so that neighbouring wired
// squares read as one path, with a brighter core line.
std::shared_ptr<const engine::Image> Circuit() {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    constexpr float kHalf = 0.44f;
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::RoundedBox(p, {kHalf, kHalf}, 0.1f);
        // Brighter towards the middle, with a soft darker rim: a sunken channel.
        float shade =
            0.70f + 0.22f * SmoothStep(kHalf, 0.0f, std::max(std::abs(p.x), std::abs(p.y)));
        shade -= 0.15f * Gaussian(d + 0.025f, 0.018f);
        return Grey(shade, 0.4f * Coverage(d, pixel));
    });
    return canvas.Finish();
}

// A cloner: two rounded squares, one behind the other, the front one solid.
std::shared_ptr<const engine::Image> Cloner() {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    const Vec2 back{-0.08f, 0.08f};
    const Vec2 front{0.08f, -0.08f};
    canvas.Paint([&](Vec2 p) {
        const float backEdge = sdf::RoundedBox(p - back, {0.24f, 0.24f}, 0.07f);
        const float frontBox = sdf::RoundedBox(p - front, {0.24f, 0.24f}, 0.07f);
        const float outline =
            Coverage(std::abs(backEdge) - 0.028f, pixel) * (1 - Coverage(frontBox - 0.04f, pixel));
        const float fill = Coverage(frontBox, pixel);
        const float shade = 0.85f + 0.15f * SmoothStep(-0.3f, 0.2f, p.y - front.y);
        const float alpha = fill + outline * (1 - fill);
        return Grey(fill > 0 ? shade : 1, alpha);
    });
    return canvas.Finish();
}

// A bot's heading marker, pointing right: a broad arrowhead just inside the block's edge.
std::shared_ptr<const engine::Image> BotHeading() {
    PictureCanvas canvas(kBlockSide, kBlockSide);
    const float pixel = canvas.PixelSize();
    const std::array<Vec2, 3> head{Vec2{0.37f, 0}, Vec2{0.2f, 0.15f}, Vec2{0.2f, -0.15f}};
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::Polygon(p, head) - 0.02f;
        return Grey(1, Coverage(d, pixel));
    });
    return canvas.Finish();
}

// The round cover over a bot's middle, lit from the top.
std::shared_ptr<const engine::Image> BotCover() {
    PictureCanvas canvas(0.42f, 0.42f);
    const float pixel = canvas.PixelSize();
    const float radius = canvas.HalfSize().x - 1.5f * pixel;
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::Circle(p, radius);
        float shade = 0.86f + 0.14f * SmoothStep(-radius, radius, p.y);
        shade -= 0.25f * Gaussian(d + 0.012f, 0.01f);
        return Grey(shade, Coverage(d, pixel));
    });
    return canvas.Finish();
}

// The order indicator of the bot that moves n-th: n pips in a ring.
std::shared_ptr<const engine::Image> BotOrder(int n) {
    PictureCanvas canvas(0.3f, 0.3f);
    const float pixel = canvas.PixelSize();
    const float ring = n == 1 ? 0 : 0.07f;
    const float pip = n <= 2 ? 0.035f : 0.03f;
    canvas.Paint([&](Vec2 p) {
        float d = 1e9f;
        for (int i = 0; i < n; ++i) {
            const float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
            d = std::min(d, sdf::Circle(p - Direction(a) * ring, pip));
        }
        return Grey(0.15f, Coverage(d, pixel));
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> CountPlate() {
    PictureCanvas canvas(0.5f, 0.5f);
    const float pixel = canvas.PixelSize();
    constexpr float kRadius = 0.235f;
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::Circle(p, kRadius);
        float shade = 0.90f + 0.10f * SmoothStep(-kRadius, kRadius, p.y);
        // A darker rim keeps the badge's outline readable over a block of the same tint.
        shade -= 0.16f * Gaussian(d + 0.018f, 0.01f);
        return Grey(shade, Coverage(d, pixel));
    });
    return canvas.Finish();
}

// Digits as strokes along a simple vector glyph in a box 0.56 wide and 1 high.
struct GlyphSegment {
    Vec2 from;
    Vec2 to;
};
struct GlyphArc {
    Vec2 centre;
    float radius;
    float fromDegrees;  // counter-clockwise from here
    float toDegrees;    // to here
};
struct Glyph {
    std::vector<GlyphSegment> segments;
    std::vector<GlyphArc> arcs;
};

const std::array<Glyph, 10>& Glyphs() {
    static const std::array<Glyph, 10> glyphs{{
        {{{{0.06f, 0.28f}, {0.06f, 0.72f}}, {{0.50f, 0.28f}, {0.50f, 0.72f}}},
         {{{0.28f, 0.72f}, 0.22f, 0, 180}, {{0.28f, 0.28f}, 0.22f, 180, 360}}},
        {{{{0.32f, 0.06f}, {0.32f, 0.94f}},
          {{0.32f, 0.94f}, {0.12f, 0.76f}},
          {{0.12f, 0.06f}, {0.52f, 0.06f}}},
         {}},
        {{{{0.4485f, 0.5586f}, {0.06f, 0.06f}}, {{0.06f, 0.06f}, {0.52f, 0.06f}}},
         {{{0.28f, 0.70f}, 0.22f, -40, 165}}},
        {{{{0.18f, 0.52f}, {0.28f, 0.52f}}},
         {{{0.28f, 0.73f}, 0.21f, -90, 155}, {{0.28f, 0.29f}, 0.23f, -155, 90}}},
        {{{{0.40f, 0.06f}, {0.40f, 0.94f}},
          {{0.40f, 0.94f}, {0.04f, 0.34f}},
          {{0.04f, 0.34f}, {0.54f, 0.34f}}},
         {}},
        {{{{0.50f, 0.94f}, {0.11f, 0.94f}},
          {{0.11f, 0.94f}, {0.08f, 0.52f}},
          {{0.08f, 0.52f}, {0.142f, 0.507f}}},
         {{{0.28f, 0.31f}, 0.24f, -145, 125}}},
        {{}, {{{0.29f, 0.29f}, 0.23f, 0, 360}, {{0.81f, 0.30f}, 0.75f, 122, 180}}},
        {{{{0.06f, 0.94f}, {0.52f, 0.94f}}, {{0.52f, 0.94f}, {0.20f, 0.06f}}}, {}},
        {{}, {{{0.28f, 0.735f}, 0.19f, 0, 360}, {{0.28f, 0.29f}, 0.23f, 0, 360}}},
        {{}, {{{0.27f, 0.71f}, 0.23f, 0, 360}, {{-0.25f, 0.70f}, 0.75f, -58, 0}}},
    }};
    return glyphs;
}

std::shared_ptr<const engine::Image> Digit(int digit) {
    PictureCanvas canvas(0.5f, 0.75f);
    const float pixel = canvas.PixelSize();
    constexpr float kScale = 0.6f;  // world units per glyph unit
    constexpr float kStroke = 0.075f;
    const Glyph& glyph = Glyphs()[static_cast<std::size_t>(digit)];
    canvas.Paint([&](Vec2 p) {
        const Vec2 g = p / kScale + Vec2{0.29f, 0.5f};
        float d = 1e9f;
        for (const GlyphSegment& s : glyph.segments)
            d = std::min(d, sdf::Segment(g, s.from, s.to));
        for (const GlyphArc& a : glyph.arcs) {
            d = std::min(d, sdf::Arc(g, a.centre, a.radius, a.fromDegrees * engine::kDegToRad,
                                     a.toDegrees * engine::kDegToRad));
        }
        return Grey(1, Coverage((d - kStroke) * kScale, pixel));
    });
    return canvas.Finish();
}

// A painter's trail: a flat tile pressed into the floor, with a darker rim and soft
// diagonal brush strokes, so that it reads as paint rather than as a piece to move.
std::shared_ptr<const engine::Image> TrailBlock() {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    const float half = 0.44f;
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::RoundedBox(p, {half, half}, 0.06f);
        const float stroke = std::sin((p.x + p.y) * 2 * kPi / 0.14f);
        float shade = 0.82f + 0.12f * SmoothStep(-0.3f, 0.9f, stroke);
        shade -= 0.3f * Gaussian(d + 0.03f, 0.018f);
        return Grey(shade, Coverage(d, pixel));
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

// The mark on a painter block: a brush stroke across its middle with a drip running off.
std::shared_ptr<const engine::Image> PainterMark() {
    PictureCanvas canvas(kBlockSide, kBlockSide);
    const float pixel = canvas.PixelSize();
    canvas.Paint([&](Vec2 p) {
        const float wave = 0.018f * std::sin(p.x * 2 * kPi / 0.2f);
        const float band =
            sdf::Segment({p.x, p.y - wave}, {-0.12f, 0.05f}, {0.12f, 0.05f}) - 0.045f;
        const float drip = std::min(sdf::Segment(p, {0.05f, 0.05f}, {0.05f, -0.08f}) - 0.022f,
                                    sdf::Circle(p - Vec2{0.05f, -0.1f}, 0.038f));
        return Grey(1, Coverage(std::min(band, drip), pixel));
    });
    return canvas.Finish();
}

// The round plate behind a mergeable block's polarity symbol, lit from the top.
std::shared_ptr<const engine::Image> PolarityBadge() {
    PictureCanvas canvas(0.4f, 0.4f);
    const float pixel = canvas.PixelSize();
    const float radius = canvas.HalfSize().x - 1.5f * pixel;
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::Circle(p, radius);
        float shade = 0.9f + 0.1f * SmoothStep(-radius, radius, p.y);
        shade -= 0.2f * Gaussian(d + 0.012f, 0.01f);
        return Grey(shade, Coverage(d, pixel));
    });
    return canvas.Finish();
}

// A polarity symbol: "+" or, without its upright, "-".
std::shared_ptr<const engine::Image> PolaritySymbol(bool positive) {
    PictureCanvas canvas(0.4f, 0.4f);
    const float pixel = canvas.PixelSize();
    const float arm = 0.095f;
    const float half = 0.024f;
    canvas.Paint([&](Vec2 p) {
        float d = sdf::Segment(p, {-arm, 0}, {arm, 0}) - half;
        if (positive)
            d = std::min(d, sdf::Segment(p, {0, -arm}, {0, arm}) - half);
        return Grey(1, Coverage(d, pixel));
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> Target() {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    canvas.Paint([&](Vec2 p) {
        const float d = std::min(sdf::Ring(p, 0.3675f, 0.0325f), sdf::Circle(p, 0.085f));
        return Grey(1, Coverage(d, pixel));
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> Wall() {
    PictureCanvas canvas(1, 1);
    const float half = canvas.HalfSize().x;
    const float pixel = canvas.PixelSize();
    constexpr float kBevel = 0.09f;
    canvas.Paint([&](Vec2 p) {
        const float lit = std::min(half - p.y, p.x + half);     // from the top or left edge
        const float shaded = std::min(p.y + half, half - p.x);  // from the bottom or right
        const float face = 0.84f + 0.04f * (p.y / half * 0.5f + 0.5f);
        // Which slope a pixel is on changes along the mitre, softened over a pixel.
        const float onLit = SmoothStep(-pixel, pixel, shaded - lit);
        const float slope = onLit * 1.0f + (1 - onLit) * 0.62f;
        const float inBevel = 1 - SmoothStep(kBevel - pixel, kBevel + pixel, std::min(lit, shaded));
        return Grey(face + (slope - face) * inBevel, 1);
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> Floor() {
    PictureCanvas canvas(1, 1);
    const float half = canvas.HalfSize().x;
    const float pixel = canvas.PixelSize();
    canvas.Paint([&](Vec2 p) {
        const float edge = half - std::max(std::abs(p.x), std::abs(p.y));
        return Grey(1 - 0.14f * (1 - SmoothStep(0, 1.5f * pixel, edge)), 1);
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> Pad() {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::RoundedBox(p, {0.42f, 0.42f}, 0.14f);
        // A raised lip round a slightly sunken, softly lit middle.
        float shade = 0.80f + 0.08f * SmoothStep(0.45f, 0, p.Length());
        shade += (1 - shade) * SmoothStep(-0.07f, -0.045f, d);
        shade -= 0.10f * Gaussian(d + 0.075f, 0.012f);
        return Grey(shade, Coverage(d, pixel));
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> Vortex() {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    constexpr int kArms = 3;
    constexpr float kTurns = 1.25f;
    constexpr float kOuter = 0.44f;
    constexpr float kMaxAngle = kTurns * 2 * kPi;
    canvas.Paint([&](Vec2 p) {
        const float r = p.Length();
        // Arms thicken outwards and taper to a point at their outer end.
        const float arms =
            sdf::SpiralArms(p, kArms, kOuter, kMaxAngle, [&](float angle, float along) {
                return (0.008f + 0.03f * along / kOuter) *
                       std::sqrt(1 - SmoothStep(kMaxAngle - 1.4f, kMaxAngle, angle));
            });
        const float d = std::min(sdf::Circle(p, 0.05f), arms);
        return Grey(1, Coverage(d, pixel) * SmoothStep(0.0f, 0.08f, r + 0.03f));
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> RotateArrow(bool clockwise) {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    constexpr float kRadius = 0.28f;
    constexpr float kHalfWidth = 0.045f;
    constexpr float kFrom = 110 * engine::kDegToRad;
    constexpr float kTo = 390 * engine::kDegToRad;
    constexpr float kRounding = 0.015f;
    const Vec2 end = Direction(kTo) * kRadius;
    const Vec2 outward = Direction(kTo);
    const Vec2 ahead{-outward.y, outward.x};
    const std::array<Vec2, 3> head{end + outward * 0.115f - ahead * 0.01f, end + ahead * 0.15f,
                                   end - outward * 0.115f - ahead * 0.01f};
    canvas.Paint([&](Vec2 p) {
        // Painted anticlockwise; the clockwise arrow is its mirror image.
        const Vec2 q = clockwise ? Vec2{-p.x, p.y} : p;
        const float d = std::min(sdf::Arc(q, {}, kRadius, kFrom, kTo) - kHalfWidth,
                                 sdf::Polygon(q, head) - kRounding);
        return Grey(1, Coverage(d, pixel));
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> Stop() {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    std::array<Vec2, 8> corners;
    const float circumradius = 0.38f / std::cos(kPi / 8);
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = Direction(kPi / 8 + static_cast<float>(i) * kPi / 4) * circumradius;
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::Polygon(p, corners);
        const float outline = Coverage(std::abs(d) - 0.035f, pixel);
        // A faint fill makes the sign read as a shape, not only a line.
        const float fill = 0.22f * Coverage(d, pixel);
        return Grey(1, outline + fill * (1 - outline));
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> Zapper() {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    const std::array<Vec2, 7> bolt{Vec2{-0.04f, 0.44f}, Vec2{0.21f, 0.44f},   Vec2{0.06f, 0.10f},
                                   Vec2{0.21f, 0.10f},  Vec2{-0.13f, -0.44f}, Vec2{-0.02f, -0.04f},
                                   Vec2{-0.17f, -0.04f}};
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::Polygon(p, bolt) - 0.018f;
        return Grey(0.86f + 0.14f * SmoothStep(-0.45f, 0.45f, p.y), Coverage(d, pixel));
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> Switch() {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    constexpr float kButton = 0.27f;
    canvas.Paint([&](Vec2 p) {
        const float ring = Coverage(sdf::Ring(p, 0.40f, 0.03f), pixel);
        const float buttonDistance = sdf::Circle(p, kButton);
        const float button = Coverage(buttonDistance, pixel);
        // A dome lit from the top left, with a bright rim round its edge.
        float shade = 0.76f + 0.2f * SmoothStep(-kButton, kButton, p.y - 0.4f * p.x);
        shade += (1 - shade) * 0.7f * Gaussian(buttonDistance + 0.02f, 0.012f);
        const float alpha = ring + button * (1 - ring);
        const float mix = alpha > 0 ? button / alpha : 0;
        return Grey(1 + (shade - 1) * mix, alpha);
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
    registry.Add("block", Block());
    registry.Add("block-glow", BlockGlow());
    for (int step = 0; step < 6; ++step)
        registry.Add("block-turn-" + std::to_string(step), Block(static_cast<float>(step) / 5));
    static constexpr std::array<const char*, 8> kDirections{
        "Right", "UpRight", "Up", "UpLeft", "Left", "DownLeft", "Down", "DownRight"};
    for (std::size_t i = 0; i < kDirections.size(); ++i) {
        registry.Add(std::string("block-arrow-") + kDirections[i],
                     BlockArrow(45.0f * static_cast<float>(i)));
    }
    registry.Add("drag-arrow-head", DragArrowHead());
    registry.Add("drag-arrow-tail", DragArrowTail());
    registry.Add("drag-arrow-ball", Disc(0.375f, 0.17f));
    registry.Add("count-plate", CountPlate());
    for (int digit = 0; digit <= 9; ++digit)
        registry.Add("digit-" + std::to_string(digit), Digit(digit));
    registry.Add("target", Target());
    registry.Add("trail-block", TrailBlock());
    registry.Add("selection-frame", SelectionFrame());
    registry.Add("transition-cover", TransitionCover());
    registry.Add("transition-shade", Solid());
    registry.Add("star", Star());
    registry.Add("star-outlined", StarOutlined());
    registry.Add("locked-preview", LockedPreview());
    registry.Add("next-icon", NextIcon());
    registry.Add("painter-mark", PainterMark());
    registry.Add("polarity-badge", PolarityBadge());
    registry.Add("polarity-plus", PolaritySymbol(true));
    registry.Add("polarity-minus", PolaritySymbol(false));
    registry.Add("wall", Wall());
    registry.Add("floor", Floor());
    registry.Add("pad", Pad());
    registry.Add("vortex", Vortex());
    registry.Add("rotate-clockwise", RotateArrow(true));
    registry.Add("rotate-anticlockwise", RotateArrow(false));
    registry.Add("stop", Stop());
    registry.Add("zapper", Zapper());
    registry.Add("switch", Switch());
    registry.Add("spark", Spark());
    registry.Add("circuit", Circuit());
    registry.Add("cloner", Cloner());
    registry.Add("bot-heading", BotHeading());
    registry.Add("bot-cover", BotCover());
    for (int n = 1; n <= 4; ++n)
        registry.Add("bot-order-" + std::to_string(n), BotOrder(n));
    registry.Add(kUiPanel, UiPanel());
    registry.Add(kUiPanelShadow, UiPanelShadow());
    AddGadgetIcons(registry);
    AddSoundIcons(registry);
    AddPatternPictures(registry);
    AddBackgroundPictures(registry);
}

}  // namespace glissade
