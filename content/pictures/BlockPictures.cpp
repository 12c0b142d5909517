#include "content/pictures/BlockPictures.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Sdf.h"

namespace glissade {

namespace {

using engine::Color;
using engine::Vec2;
using sdf::Coverage;
using sdf::Gaussian;
using sdf::Grey;
using sdf::SmoothStep;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBlockSide = kBlockPictureSide;
constexpr float kBlockCorner = kBlockPictureCorner;

Vec2 Direction(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

// An arrow pointing right along +x: a rounded triangular head whose tip is at `tip` and
// whose base is `headLength` behind it, on a shaft reaching back to `tail`. Every arrow on a
// block is drawn from this one shape, so that straight, diagonal and bot arrows match.
struct ArrowShape {
    float tail;
    float tip;
    float headLength;
    float headHalfWidth;
    float shaftHalfWidth;
    float rounding;

    float Distance(Vec2 q) const {
        const float base = tip - headLength;
        const std::array<Vec2, 3> head{Vec2{tip - rounding, 0},
                                       Vec2{base + rounding * 0.5f, headHalfWidth - rounding},
                                       Vec2{base + rounding * 0.5f, -headHalfWidth + rounding}};
        const float headDistance = sdf::Polygon(q, head) - rounding;
        const float shaft = sdf::Segment(q, {tail, 0}, {base + 0.01f, 0}) - shaftHalfWidth;
        return std::min(headDistance, shaft);
    }
};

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

// A round plate `side` across, lit from the top: `darkest` at its foot, white at its top,
// with a rim `rim` darker.
std::shared_ptr<const engine::Image> LitDisc(float side, float darkest, float rim) {
    PictureCanvas canvas(side, side);
    const float pixel = canvas.PixelSize();
    const float radius = canvas.HalfSize().x - 1.5f * pixel;
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::Circle(p, radius);
        float shade = darkest + (1 - darkest) * SmoothStep(-radius, radius, p.y);
        shade -= rim * Gaussian(d + 0.012f, 0.01f);
        return Grey(shade, Coverage(d, pixel));
    });
    return canvas.Finish();
}

// The round cover over a bot's middle.
std::shared_ptr<const engine::Image> BotCover() {
    return LitDisc(0.42f, 0.86f, 0.25f);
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

// The round plate behind a mergeable block's polarity symbol.
std::shared_ptr<const engine::Image> PolarityBadge() {
    return LitDisc(0.4f, 0.9f, 0.2f);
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

// An arrow just inside the block's edge, pointing out of it at `degrees`: a short shaft and
// a solid head, the same for the straight and the diagonal directions. The rounded corners
// lie further out than the sides, so a diagonal arrow sits further from the centre and
// points right into its corner.
std::shared_ptr<const engine::Image> BlockArrow(float degrees) {
    PictureCanvas canvas(kBlockSide, kBlockSide);
    const float pixel = canvas.PixelSize();
    const bool diagonal = std::fmod(degrees, 90.0f) != 0;
    const ArrowShape arrow = diagonal ? ArrowShape{0.25f, 0.49f, 0.125f, 0.085f, 0.03f, 0.012f}
                                      : ArrowShape{0.215f, 0.39f, 0.11f, 0.088f, 0.03f, 0.012f};
    canvas.Paint([&](Vec2 p) {
        return Grey(1, Coverage(arrow.Distance(engine::Rotate(p, -degrees)), pixel));
    });
    return canvas.Finish();
}

// A bot's heading marker, pointing right: an arrow well inside the bot's edge, its shaft
// running under the round cover in the middle, so that the cover reads as the hub the arrow
// turns about.
std::shared_ptr<const engine::Image> BotHeading() {
    PictureCanvas canvas(kBlockSide, kBlockSide);
    const float pixel = canvas.PixelSize();
    const ArrowShape arrow{0.0f, 0.36f, 0.13f, 0.115f, 0.04f, 0.016f};
    canvas.Paint([&](Vec2 p) { return Grey(1, Coverage(arrow.Distance(p), pixel)); });
    return canvas.Finish();
}

// A bot's turn rule, drawn on its cover: a curved arrow most of the way round the middle,
// its head showing the way the bot turns when the square ahead is taken.
std::shared_ptr<const engine::Image> BotTurn(bool clockwise) {
    PictureCanvas canvas(0.42f, 0.42f);
    const float pixel = canvas.PixelSize();
    constexpr float kRadius = 0.125f;
    constexpr float kHalfWidth = 0.026f;
    // Anticlockwise from the bottom right, over the top, down to the bottom left, where the
    // head points on round the circle.
    constexpr float kFrom = -50 * engine::kDegToRad;
    constexpr float kTo = 205 * engine::kDegToRad;
    const Vec2 end = Direction(kTo) * kRadius;
    const Vec2 outward = Direction(kTo);
    const Vec2 ahead{-outward.y, outward.x};
    const std::array<Vec2, 3> head{end + outward * 0.068f - ahead * 0.01f, end + ahead * 0.085f,
                                   end - outward * 0.068f - ahead * 0.01f};
    canvas.Paint([&](Vec2 p) {
        // Painted anticlockwise; the clockwise arrow is its mirror image.
        const Vec2 q = clockwise ? Vec2{-p.x, p.y} : p;
        const float d = std::min(sdf::Arc(q, {}, kRadius, kFrom, kTo) - kHalfWidth,
                                 sdf::Polygon(q, head) - 0.008f);
        return Grey(1, Coverage(d, pixel));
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
        return Grey(1, Coverage(d, pixel));
    });
    return canvas.Finish();
}

// The outline of a paint drop, point up, round the middle of a 0.42 box: a teardrop whose
// round end sits a little below the centre.
std::vector<Vec2> DropOutline() {
    std::vector<Vec2> points;
    constexpr int kPoints = 96;
    constexpr float kHalfHeight = 0.17f;
    constexpr float kHalfWidth = 0.145f;
    for (int i = 0; i < kPoints; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / kPoints;
        // x = sin t sin(t/2) puts the point at t = 0 and a full round end at t = pi.
        points.push_back(
            {kHalfWidth * std::sin(t) * std::sin(t / 2), kHalfHeight * std::cos(t) - 0.015f});
    }
    return points;
}

constexpr float kDropRim = 0.03f;

// The painter's mark: a solid paint drop, point up.
std::shared_ptr<const engine::Image> PainterMark() {
    PictureCanvas canvas(0.42f, 0.42f);
    const float pixel = canvas.PixelSize();
    const std::vector<Vec2> drop = DropOutline();
    canvas.Paint([&](Vec2 p) { return Grey(1, Coverage(sdf::Polygon(p, drop), pixel)); });
    return canvas.Finish();
}

// The drop's outline: its silhouette grown by a rim, drawn under the drop in a colour that
// stands out from both the drop and the block.
std::shared_ptr<const engine::Image> PainterMarkRim() {
    PictureCanvas canvas(0.42f, 0.42f);
    const float pixel = canvas.PixelSize();
    const std::vector<Vec2> drop = DropOutline();
    canvas.Paint(
        [&](Vec2 p) { return Grey(1, Coverage(sdf::Polygon(p, drop) - kDropRim, pixel)); });
    return canvas.Finish();
}

}  // namespace

void AddBlockPictures(engine::PictureRegistry& registry) {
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
    registry.Add("trail-block", TrailBlock());
    registry.Add("painter-mark", PainterMark());
    registry.Add("painter-mark-rim", PainterMarkRim());
    registry.Add("polarity-badge", PolarityBadge());
    registry.Add("polarity-plus", PolaritySymbol(true));
    registry.Add("polarity-minus", PolaritySymbol(false));
    registry.Add("bot-heading", BotHeading());
    registry.Add("bot-cover", BotCover());
    registry.Add("bot-turn-clockwise", BotTurn(true));
    registry.Add("bot-turn-anticlockwise", BotTurn(false));
    for (int n = 1; n <= 4; ++n)
        registry.Add("bot-order-" + std::to_string(n), BotOrder(n));
}

}  // namespace glissade
