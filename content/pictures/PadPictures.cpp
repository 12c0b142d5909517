#include "content/pictures/PadPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Sdf.h"
#include "engine/tilemap/Tilemap.h"

namespace glissade {

namespace {

using engine::Color;
using engine::Vec2;
using sdf::Coverage;
using sdf::Gaussian;
using sdf::Grey;
using sdf::SmoothStep;

constexpr float kPi = std::numbers::pi_v<float>;

Vec2 Direction(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

// A shape whose signed distance is `d`, with a darker casing `casing` wide round it: the
// casing keeps a pale tint readable on a light floor, the light core on a dark one.
Color Cased(float d, float pixel, float casing) {
    const float core = Coverage(d, pixel);
    const float outer = Coverage(d - casing, pixel);
    return Grey(0.45f + 0.55f * (outer > 0 ? core / outer : 0), outer);
}

// `top` painted over `bottom`, both straight colours.
Color Over(Color top, Color bottom) {
    const float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0)
        return {0, 0, 0, 0};
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

// The top face of a wall square: flat and without an edge of its own, so that a run of wall
// squares reads as one solid mass rather than as tiles like the floor's (the schemes lay
// their patterns over it); the relief below gives the mass its height.
std::shared_ptr<const engine::Image> Wall() {
    PictureCanvas canvas(1, 1);
    canvas.Paint([](Vec2) { return Grey(0.88f, 1); });
    return canvas.Finish();
}

// Drawn under every wall square, reaching kWallReliefDepth below it: the wall's front face
// (a darker band of the wall's own colour) and below it the soft shadow it casts. Where the
// square below is wall too, that wall's face covers it; so it shows only along the wall's
// lower edges, where a player sees the wall stand up from the floor.
std::shared_ptr<const engine::Image> WallRelief() {
    PictureCanvas canvas(1, 1 + kWallReliefDepth);
    const float top = canvas.HalfSize().y;
    const float pixel = canvas.PixelSize();
    constexpr float kFace = 0.13f;
    canvas.Paint([&](Vec2 p) {
        const float below = (top - 1) - p.y;  // how far under the wall square's bottom edge
        if (below < -pixel)
            return Grey(0, 0);  // under the wall square itself
        // The front face: darker than the top, a little lighter towards the floor.
        const float onFace = Coverage(below - kFace, pixel);
        const float face = 0.52f + 0.1f * SmoothStep(0, kFace, below);
        // The shadow falls off softly below the face.
        const float shadowAlpha = 0.32f * (1 - SmoothStep(kFace, kWallReliefDepth, below));
        return Over(Grey(face, onFace), Grey(0, shadowAlpha));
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

// A wire square: a thin trace flat on the floor from the middle to the edge of every wired
// neighbour, so that neighbouring squares join into one wire. A darker casing keeps the
// trace apart from a floor of a similar colour; a square with one neighbour or none ends
// in a round terminal, and a junction of three or four has a solder dot.
std::shared_ptr<const engine::Image> Wire(int mask) {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    const float half = canvas.HalfSize().x;
    constexpr float kCore = 0.05f;
    constexpr float kCasing = 0.025f;
    std::vector<Vec2> ends;
    if (mask & engine::Tilemap::kNeighbourUp)
        ends.push_back({0, half});
    if (mask & engine::Tilemap::kNeighbourLeft)
        ends.push_back({-half, 0});
    if (mask & engine::Tilemap::kNeighbourDown)
        ends.push_back({0, -half});
    if (mask & engine::Tilemap::kNeighbourRight)
        ends.push_back({half, 0});
    const float node = ends.size() <= 1 ? 0.08f : ends.size() >= 3 ? 0.08f : 0.0f;
    canvas.Paint([&](Vec2 p) {
        float d = node > 0 ? sdf::Circle(p, node) : 1e9f;
        for (const Vec2 end : ends)
            d = std::min(d, sdf::Segment(p, {0, 0}, end) - kCore);
        return Cased(d, pixel, kCasing);
    });
    return canvas.Finish();
}

// The glow round a live wire square: a soft wide band along the same trace.
std::shared_ptr<const engine::Image> WireGlow(int mask) {
    PictureCanvas canvas(1, 1);
    const float half = canvas.HalfSize().x;
    std::vector<Vec2> ends;
    for (const auto& [bit, end] : {std::pair{engine::Tilemap::kNeighbourUp, Vec2{0, half}},
                                   std::pair{engine::Tilemap::kNeighbourLeft, Vec2{-half, 0}},
                                   std::pair{engine::Tilemap::kNeighbourDown, Vec2{0, -half}},
                                   std::pair{engine::Tilemap::kNeighbourRight, Vec2{half, 0}}}) {
        if (mask & bit)
            ends.push_back(end);
    }
    canvas.Paint([&](Vec2 p) {
        // Round a lone terminal; along the trace, the same width everywhere.
        float d = ends.empty() ? sdf::Circle(p, 0.06f) : 1e9f;
        for (const Vec2 end : ends)
            d = std::min(d, sdf::Segment(p, {0, 0}, end));
        // Constant across a square's edge, so that the glows of two joined squares meet.
        return Grey(1, 1 - SmoothStep(0.04f, 0.2f, d));
    });
    return canvas.Finish();
}

std::shared_ptr<const engine::Image> Target(bool live) {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    constexpr float kRadius = 0.3675f;
    canvas.Paint([&](Vec2 p) {
        if (live) {
            const float d = std::min(sdf::Ring(p, kRadius, 0.0325f), sdf::Circle(p, 0.085f));
            return Grey(1, Coverage(d, pixel));
        }
        // Switched off: the same ring broken into dashes, and a hollow middle. Still a
        // target by its shape, plainly not a live one.
        constexpr int kDashes = 12;
        const float angle = std::atan2(p.y, p.x) + kPi / kDashes;
        const float slot = angle / (2 * kPi / kDashes);
        const float along = (slot - std::floor(slot) - 0.5f) * (2 * kPi / kDashes) * kRadius;
        const float gap = std::abs(along) - 0.04f;  // half of a dash, along the ring
        const float ring = std::max(sdf::Ring(p, kRadius, 0.03f), gap);
        const float middle = sdf::Ring(p, 0.075f, 0.02f);
        return Cased(std::min(ring, middle), pixel, 0.02f);
    });
    return canvas.Finish();
}

// A plain floor plate, for pads without a picture of their own.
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

// The plate of a switch or a zapper: a rounded square nearly the size of the square, with a
// solid rim and a faint fill. It reaches past a resting block's edge, so that its rim still
// shows round the block.
constexpr float kPlateHalf = 0.47f;
constexpr float kPlateCorner = 0.1f;

std::shared_ptr<const engine::Image> Switch(bool pressed) {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    constexpr float kSlotHalf = 0.2f;
    constexpr float kKnob = 0.12f;
    const Vec2 knob{0, pressed ? kSlotHalf : -kSlotHalf};
    canvas.Paint([&](Vec2 p) {
        const float plate =
            sdf::RoundedBox(p, {kPlateHalf - pixel, kPlateHalf - pixel}, kPlateCorner);
        const float rim = Coverage(std::abs(plate + 0.03f) - 0.028f, pixel);
        Color c = Over(Grey(1, rim), Grey(1, 0.16f * Coverage(plate, pixel)));
        // The lever's slot: dark while released, lit while pressed, with a light rim that
        // shows on a dark floor and a dark one that shows on a light floor.
        const float slot = sdf::Segment(p, {0, -kSlotHalf}, {0, kSlotHalf}) - 0.065f;
        c = Over(Grey(1, Coverage(slot - 0.03f, pixel)), c);
        c = Over(Grey(0.15f, Coverage(slot - 0.012f, pixel)), c);
        c = Over(Grey(pressed ? 1.0f : 0.3f, Coverage(slot + 0.01f, pixel)), c);
        // The knob at the slot's end, lit from the top, with a dark rim.
        const float k = sdf::Circle(p - knob, kKnob);
        float shade = 0.8f + 0.2f * SmoothStep(-kKnob, kKnob, p.y - knob.y);
        shade -= 0.55f * Gaussian(k + 0.012f, 0.012f);
        c = Over(Grey(shade, Coverage(k, pixel)), c);
        return c;
    });
    return canvas.Finish();
}

// A stop sign: an octagon with a bar across it. `sign` false leaves only the outline, on
// which a stopping rotation pad draws its arrow.
std::shared_ptr<const engine::Image> Stop(bool sign) {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    std::array<Vec2, 8> corners;
    const float circumradius = 0.38f / std::cos(kPi / 8);
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = Direction(kPi / 8 + static_cast<float>(i) * kPi / 4) * circumradius;
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::Polygon(p, corners);
        // The stopping rotation pad's outline is bolder: with no bar across it, the shape
        // alone has to say "stop" beside the open ring of the pad that lets blocks pass.
        const float outline = Coverage(std::abs(d) - (sign ? 0.035f : 0.05f), pixel);
        // A faint fill makes the sign read as a shape, not only a line, and a bar across
        // the middle as a sign to halt.
        const float fill = 0.22f * Coverage(d, pixel);
        const float bar =
            sign ? Coverage(sdf::Segment(p, {-0.2f, 0}, {0.2f, 0}) - 0.05f, pixel) : 0.0f;
        return Grey(1, std::max(outline, bar) + fill * (1 - std::max(outline, bar)));
    });
    return canvas.Finish();
}

// A zapper: a plate with a border of hazard stripes and a bolt on it.
std::shared_ptr<const engine::Image> Zapper() {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    constexpr float kBorder = 0.1f;
    const std::array<Vec2, 7> bolt{Vec2{-0.03f, 0.3f},  Vec2{0.15f, 0.3f},   Vec2{0.04f, 0.06f},
                                   Vec2{0.15f, 0.06f},  Vec2{-0.09f, -0.3f}, Vec2{-0.01f, -0.03f},
                                   Vec2{-0.12f, -0.03f}};
    canvas.Paint([&](Vec2 p) {
        const float plate =
            sdf::RoundedBox(p, {kPlateHalf - pixel, kPlateHalf - pixel}, kPlateCorner);
        const float inner = plate + kBorder;
        // Diagonal stripes, alternately light and dark, round the edge.
        const float stripe = std::sin((p.x + p.y) * 2 * kPi / 0.16f);
        const float stripeShade = 0.25f + 0.75f * SmoothStep(-pixel * 20, pixel * 20, stripe);
        const float border = Coverage(plate, pixel) * (1 - Coverage(inner, pixel));
        Color c = Over(Grey(stripeShade, border), Grey(1, 0.2f * Coverage(inner, pixel)));
        const float b = sdf::Polygon(p, bolt) - 0.015f;
        c = Over(Grey(0.2f, Coverage(b - 0.025f, pixel)), c);  // a dark edge round the bolt
        c = Over(Grey(0.88f + 0.12f * SmoothStep(-0.3f, 0.3f, p.y), Coverage(b, pixel)), c);
        return c;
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
        Color c = Cased(d, pixel, 0.012f);
        c.a *= SmoothStep(0.0f, 0.08f, r + 0.03f);
        return c;
    });
    return canvas.Finish();
}

// A cloner's plate: a square frame with the corners cut in steps, quite unlike a wall
// (solid, edge to edge) or a vortex (round); the block it makes is drawn on it by
// ClonerGhost in another colour.
std::shared_ptr<const engine::Image> Cloner() {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    canvas.Paint([&](Vec2 p) {
        const float plate = sdf::RoundedBox(p, {0.45f, 0.45f}, 0.06f);
        const float frame = std::abs(plate + 0.04f) - 0.035f;
        // Corner marks, like the crop marks of a copy.
        const Vec2 a{std::abs(p.x), std::abs(p.y)};
        const float marks = std::min(sdf::Segment(a, {0.22f, 0.3f}, {0.3f, 0.3f}),
                                     sdf::Segment(a, {0.3f, 0.22f}, {0.3f, 0.3f})) -
                            0.025f;
        const float fill = 0.25f * Coverage(plate, pixel);
        const float ink = Coverage(std::min(frame, marks), pixel);
        return Over(Grey(1, ink), Grey(1, fill));
    });
    return canvas.Finish();
}

// The block a cloner makes, as a dashed outline of a block in the middle of the plate.
std::shared_ptr<const engine::Image> ClonerGhost() {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    canvas.Paint([&](Vec2 p) {
        const float box = sdf::RoundedBox(p, {0.2f, 0.2f}, 0.05f);
        const float line = std::abs(box) - 0.03f;
        // Dashes along the outline: around the perimeter by the angle from the middle.
        const float angle = std::atan2(p.y, p.x);
        const float dash = std::sin(angle * 8) - 0.1f;
        const float outline = Coverage(line, pixel) * SmoothStep(-0.15f, 0.15f, dash);
        const float plus = std::min(sdf::Segment(p, {-0.08f, 0}, {0.08f, 0}),
                                    sdf::Segment(p, {0, -0.08f}, {0, 0.08f})) -
                           0.03f;
        return Grey(1, std::max(outline, Coverage(plus, pixel)));
    });
    return canvas.Finish();
}

// A rotation pad's arrow: an arc round the middle that sweeps as far as the pad turns a
// block (at least an eighth, at most nearly a full turn so that its two ends stay apart),
// from the top, counter-clockwise for a positive turn, with a head at its end; a turn of
// half a turn or more gets a second head half way. No turn at all is a closed ring.
std::shared_ptr<const engine::Image> RotateArrow(int degrees) {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    constexpr float kRadius = 0.3f;
    constexpr float kHalfWidth = 0.045f;
    constexpr float kRounding = 0.015f;
    constexpr float kCasing = 0.018f;
    const float sweep =
        std::clamp(static_cast<float>(std::abs(degrees)), 45.0f, 320.0f) * engine::kDegToRad;
    const float from = kPi / 2;
    const float to = from + sweep;
    auto head = [&](float at) {
        const Vec2 end = Direction(at) * kRadius;
        const Vec2 outward = Direction(at);
        const Vec2 ahead{-outward.y, outward.x};
        return std::array<Vec2, 3>{end + outward * 0.115f - ahead * 0.01f, end + ahead * 0.15f,
                                   end - outward * 0.115f - ahead * 0.01f};
    };
    const std::array<Vec2, 3> last = head(to);
    const std::array<Vec2, 3> middle = head(from + sweep / 2);
    const bool twoHeads = std::abs(degrees) >= 180;
    canvas.Paint([&](Vec2 p) {
        if (degrees == 0)
            return Cased(sdf::Ring(p, kRadius, kHalfWidth), pixel, kCasing);
        // Painted counter-clockwise; the clockwise arrow is its mirror image.
        const Vec2 q = degrees < 0 ? Vec2{-p.x, p.y} : p;
        float d = std::min(sdf::Arc(q, {}, kRadius, from, to - 0.2f) - kHalfWidth,
                           sdf::Polygon(q, last) - kRounding);
        if (twoHeads)
            d = std::min(d, sdf::Polygon(q, middle) - kRounding);
        return Cased(d, pixel, kCasing);
    });
    return canvas.Finish();
}

// The ring round a rotation pad that lets blocks slide on: a circle of short arrows chasing
// each other round the pad, open between them, so that it reads as a way through at a
// glance, where the stopping pad's octagon reads as a stop. Counter-clockwise; the
// clockwise ring is its mirror image.
std::shared_ptr<const engine::Image> PassRing(bool clockwise) {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    constexpr int kDashes = 6;
    constexpr float kRadius = 0.425f;
    constexpr float kHalfWidth = 0.022f;
    constexpr float kSpan = 2 * kPi / kDashes;
    constexpr float kGap = 0.34f;  // radians left open after each dash's head
    canvas.Paint([&](Vec2 p) {
        const Vec2 q = clockwise ? Vec2{-p.x, p.y} : p;
        float d = std::numeric_limits<float>::max();
        for (int i = 0; i < kDashes; ++i) {
            const float from = kPi / 2 + kSpan * (static_cast<float>(i) + 0.1f);
            const float to = from + kSpan - kGap;
            d = std::min(d, sdf::Arc(q, {}, kRadius, from, to - 0.12f) - kHalfWidth);
            const Vec2 outward = Direction(to - 0.12f);
            const Vec2 ahead{-outward.y, outward.x};
            const Vec2 end = outward * kRadius;
            const std::array<Vec2, 3> head{end + outward * 0.055f, end + ahead * 0.07f,
                                           end - outward * 0.055f};
            d = std::min(d, sdf::Polygon(q, head) - 0.006f);
        }
        return Cased(d, pixel, 0.014f);
    });
    return canvas.Finish();
}

// The badge: a disc with a dark rim, to carry a small copy of a pad's picture over the
// corner of the block that rests on it.
std::shared_ptr<const engine::Image> PadBadge() {
    PictureCanvas canvas(0.5f, 0.5f);
    const float pixel = canvas.PixelSize();
    const float radius = canvas.HalfSize().x - 1.5f * pixel;
    canvas.Paint([&](Vec2 p) {
        const float d = sdf::Circle(p, radius);
        const float shade = 1 - 0.75f * SmoothStep(-0.05f, -0.02f, d);
        return Grey(shade, Coverage(d, pixel));
    });
    return canvas.Finish();
}

// A soft disc that a pad on a wire lays over it in the floor's colour, so that the wire
// runs into the pad instead of through its picture.
std::shared_ptr<const engine::Image> PadBacking() {
    PictureCanvas canvas(1, 1);
    canvas.Paint([&](Vec2 p) { return Grey(1, 1 - SmoothStep(0.3f, 0.36f, p.Length())); });
    return canvas.Finish();
}

// The final piece: the last piece of the puzzle (the jigsaw piece of its gadget icon) lit
// from within, in a halo ringed by five bright points, one square across.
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

std::shared_ptr<const engine::Image> Quintor() {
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
    return canvas.Finish();
}

}  // namespace

std::string WirePictureName(int neighbourMask) {
    return std::string(kWirePicture) + "-" + std::to_string(neighbourMask);
}

std::string PassRingPictureName(int degrees) {
    return std::string(kPassRingPicture) + (degrees < 0 ? "-cw" : "-ccw");
}

std::string RotatePictureName(int degrees) {
    if (degrees == 0)
        return "rotate-0";
    return std::string(degrees > 0 ? "rotate-ccw-" : "rotate-cw-") +
           std::to_string(std::abs(degrees));
}

void AddPadPictures(engine::PictureRegistry& registry) {
    registry.Add(kWallPicture, Wall());
    registry.Add(kWallReliefPicture, WallRelief());
    registry.Add(kFloorPicture, Floor());
    for (int mask = 0; mask < 16; ++mask) {
        registry.Add(WirePictureName(mask), Wire(mask));
        registry.Add(std::string(kWireGlowPicture) + "-" + std::to_string(mask), WireGlow(mask));
    }
    registry.Add(kTargetPicture, Target(true));
    registry.Add(kTargetOffPicture, Target(false));
    registry.Add("pad", Pad());
    registry.Add(kSwitchReleasedPicture, Switch(false));
    registry.Add(kSwitchPressedPicture, Switch(true));
    registry.Add(kStopPicture, Stop(true));
    registry.Add(kStopRingPicture, Stop(false));
    registry.Add(kPadBackingPicture, PadBacking());
    registry.Add(kZapperPicture, Zapper());
    registry.Add(kVortexPicture, Vortex());
    registry.Add(kClonerPicture, Cloner());
    registry.Add(kClonerGhostPicture, ClonerGhost());
    for (int degrees = -360; degrees <= 360; degrees += 45)
        registry.Add(RotatePictureName(degrees), RotateArrow(degrees));
    registry.Add(kPadBadgePicture, PadBadge());
    registry.Add(PassRingPictureName(1), PassRing(false));
    registry.Add(PassRingPictureName(-1), PassRing(true));
    registry.Add(kQuintorPicture, Quintor());
}

}  // namespace glissade
