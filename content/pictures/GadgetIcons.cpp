#include "content/pictures/GadgetIcons.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Sdf.h"

namespace glissade {

namespace {

using engine::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;

// The box is one unit a side, centred on the origin. Lines and the gaps cut into solid
// shapes are a tenth of it: four pixels at 40, the thinnest that still reads on a phone.
constexpr float kLine = 0.1f;
constexpr float kHalfLine = kLine / 2;

// The block every block gadget is drawn as, rounded as on the board.
constexpr Vec2 kBlockHalf{0.42f, 0.42f};
constexpr float kBlockCorner = 0.13f;

using Shape = float (*)(Vec2);  // a signed distance, negative inside

float Union(float a, float b) {
    return std::min(a, b);
}
float Cut(float shape, float hole) {
    return std::max(shape, -hole);
}
// A union that rounds the inner corners where the two meet, over about `k`.
float SmoothUnion(float a, float b, float k) {
    const float h = sdf::Clamp01(0.5f + 0.5f * (b - a) / k);
    return b + (a - b) * h - k * h * (1 - h);
}
// The band of one line's width just inside the shape's edge: the same outline, hollow.
float Contour(float d) {
    return std::max(d, -d - kLine);
}

Vec2 Direction(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

float Block(Vec2 p) {
    return sdf::RoundedBox(p, kBlockHalf, kBlockCorner);
}

// The stop pad's octagon, flat on top, `inradius` from the centre to each side.
float Octagon(Vec2 p, float inradius) {
    std::array<Vec2, 8> corners;
    const float circumradius = inradius / std::cos(kPi / 8);
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = Direction(kPi / 8 + static_cast<float>(i) * kPi / 4) * circumradius;
    return sdf::Polygon(p, corners);
}

// The rotation pad's arrow: most of a circle turning clockwise, with a broad head.
struct TurnArrow {
    float radius;
    float halfWidth;
    float headHalf;    // the head's half width across the arc
    float headLength;  // from the arc's end to the head's point

    float operator()(Vec2 p) const {
        constexpr float kFrom = 110 * engine::kDegToRad;
        constexpr float kTo = 390 * engine::kDegToRad;
        // Painted anticlockwise, then mirrored.
        const Vec2 q{-p.x, p.y};
        const Vec2 end = Direction(kTo) * radius;
        const Vec2 outward = Direction(kTo);
        const Vec2 ahead{-outward.y, outward.x};
        const std::array<Vec2, 3> head{end + outward * headHalf - ahead * 0.01f,
                                       end + ahead * headLength,
                                       end - outward * headHalf - ahead * 0.01f};
        return std::min(sdf::Arc(q, {}, radius, kFrom, kTo) - halfWidth,
                        sdf::Polygon(q, head) - 0.015f);
    }
};

// ---- The gadgets, each a filled and an outlined shape ----

// A rotation pad that stops the block: the stop octagon with the turning arrow in it.
float RotateStoppingFilled(Vec2 p) {
    return Cut(Octagon(p, 0.44f), TurnArrow{0.2f, 0.055f, 0.13f, 0.15f}(p));
}
float RotateStoppingOutlined(Vec2 p) {
    return Union(Contour(Octagon(p, 0.44f)), TurnArrow{0.19f, kHalfLine, 0.12f, 0.14f}(p));
}

// A rotation pad that lets the block slide on: the arrow alone, bold.
float RotateNonStoppingFilled(Vec2 p) {
    return TurnArrow{0.27f, 0.1f, 0.2f, 0.2f}(p);
}
float RotateNonStoppingOutlined(Vec2 p) {
    return TurnArrow{0.27f, kHalfLine, 0.15f, 0.16f}(p);
}

// The zapper's lightning bolt, broader than on the board so that it can be drawn hollow.
float Bolt(Vec2 p) {
    static const std::array<Vec2, 7> bolt{
        Vec2{-0.02f, 0.44f},  Vec2{0.28f, 0.44f},   Vec2{0.10f, 0.10f},  Vec2{0.28f, 0.10f},
        Vec2{-0.18f, -0.44f}, Vec2{-0.03f, -0.06f}, Vec2{-0.23f, -0.06f}};
    return sdf::Polygon(p - Vec2{-0.02f, 0}, bolt) - 0.02f;
}
float ZapperFilled(Vec2 p) {
    return Bolt(p);
}
float ZapperOutlined(Vec2 p) {
    return Contour(Bolt(p));
}

// A limited block carries its count of moves: a 3, drawn as the board's digit.
float Three(Vec2 p) {
    constexpr float kScale = 0.5f;  // icon units per glyph unit
    const Vec2 g = p / kScale + Vec2{0.28f, 0.5f};
    float d = sdf::Segment(g, {0.16f, 0.52f}, {0.28f, 0.52f});
    d = std::min(
        d, sdf::Arc(g, {0.28f, 0.73f}, 0.21f, -90 * engine::kDegToRad, 155 * engine::kDegToRad));
    d = std::min(
        d, sdf::Arc(g, {0.28f, 0.29f}, 0.23f, -155 * engine::kDegToRad, 90 * engine::kDegToRad));
    return d * kScale - kHalfLine;
}
float LimitedFilled(Vec2 p) {
    return Cut(Block(p), Three(p));
}
float LimitedOutlined(Vec2 p) {
    return Union(Contour(Block(p)), Three(p));
}

// The stop pad: its octagon, barred like a sign.
float StopBar(Vec2 p) {
    return sdf::RoundedBox(p, {0.25f, 0.075f}, 0.03f);
}
float StopFilled(Vec2 p) {
    return Cut(Octagon(p, 0.44f), StopBar(p));
}
float StopOutlined(Vec2 p) {
    return Union(Contour(Octagon(p, 0.44f)), StopBar(p));
}

// The vortex's arms, as on the board: three arms winding out from the middle.
float Spiral(Vec2 p, float halfWidth) {
    constexpr int kArms = 3;
    constexpr float kTurns = 0.55f;
    constexpr float kOuter = 0.42f;
    constexpr float kMaxAngle = kTurns * 2 * kPi;
    return sdf::SpiralArms(p, kArms, kOuter, kMaxAngle, [=](float, float) { return halfWidth; });
}
float VortexFilled(Vec2 p) {
    return Cut(sdf::Circle(p, 0.44f), Spiral(p, 0.05f));
}
float VortexOutlined(Vec2 p) {
    return Union(Spiral(p, kHalfLine), sdf::Circle(p, 0.08f));
}

// A diagonal block: a double arrow from corner to corner.
float DiagonalArrow(Vec2 p, float halfWidth) {
    const Vec2 q = engine::Rotate(p, -45);  // along x
    constexpr float kTip = 0.35f;
    constexpr float kHeadLength = 0.2f;
    constexpr float kHeadHalf = 0.15f;
    const Vec2 folded{std::abs(q.x), q.y};
    const std::array<Vec2, 3> head{Vec2{kTip, 0}, Vec2{kTip - kHeadLength, kHeadHalf},
                                   Vec2{kTip - kHeadLength, -kHeadHalf}};
    return std::min(sdf::Segment(q, {-kTip + 0.1f, 0}, {kTip - 0.1f, 0}) - halfWidth,
                    sdf::Polygon(folded, head) - 0.015f);
}
float DiagonalFilled(Vec2 p) {
    return Cut(Block(p), DiagonalArrow(p, 0.055f));
}
float DiagonalOutlined(Vec2 p) {
    return Union(Contour(Block(p)), DiagonalArrow(p, kHalfLine));
}

// The cloner: a block in front of its copy, as on the board.
constexpr Vec2 kCopyBehind{-0.1f, 0.1f};
constexpr Vec2 kCopyInFront{0.1f, -0.1f};
float CopySquare(Vec2 p, Vec2 centre) {
    return sdf::RoundedBox(p - centre, {0.3f, 0.3f}, 0.09f);
}
float ClonerFilled(Vec2 p) {
    const float front = CopySquare(p, kCopyInFront);
    return Union(front, Cut(Contour(CopySquare(p, kCopyBehind)), front - kLine));
}
float ClonerOutlined(Vec2 p) {
    const float front = CopySquare(p, kCopyInFront);
    return Union(Contour(front), Cut(Contour(CopySquare(p, kCopyBehind)), front - kLine));
}

// A bot: a block pointing where it heads, with the round cover over its middle.
float BotBody(Vec2 p) {
    static const std::array<Vec2, 5> body{Vec2{-0.35f, 0.32f}, Vec2{0.09f, 0.32f}, Vec2{0.39f, 0},
                                          Vec2{0.09f, -0.32f}, Vec2{-0.35f, -0.32f}};
    return sdf::Polygon(p, body) - 0.06f;
}
constexpr Vec2 kBotCover{-0.06f, 0};
float BotFilled(Vec2 p) {
    return Cut(BotBody(p), sdf::Ring(p - kBotCover, 0.16f, 0.05f));
}
float BotOutlined(Vec2 p) {
    return Union(Contour(BotBody(p)), sdf::Circle(p - kBotCover, 0.11f));
}

// A switch: the pad's round button, wired into its circuit.
float SwitchWire(Vec2 p) {
    const float trace = sdf::Segment(p, {-0.36f, 0}, {0.36f, 0}) - kHalfLine;
    const float ends = sdf::Circle({std::abs(p.x) - 0.37f, p.y}, 0.085f);
    return Union(trace, ends);
}
float SwitchButton(Vec2 p) {
    return sdf::Circle(p, 0.28f);
}
float SwitchFilled(Vec2 p) {
    return Union(SwitchWire(p), SwitchButton(p));
}
float SwitchOutlined(Vec2 p) {
    // The wire stops at the button's rim, which is hollow.
    return Union(Cut(SwitchWire(p), SwitchButton(p)), Contour(SwitchButton(p)));
}

// A painter: paint across the block's top, running down in two drips.
float PaintRun(Vec2 p) {
    const float wave = 0.025f * std::sin(p.x * 2 * kPi / 0.4f);
    const float band = sdf::Segment({p.x, p.y - wave}, {-0.2f, 0.17f}, {0.2f, 0.17f}) - 0.075f;
    const float shortDrip = std::min(sdf::Segment(p, {-0.13f, 0.15f}, {-0.13f, -0.02f}) - kHalfLine,
                                     sdf::Circle(p - Vec2{-0.13f, -0.04f}, 0.07f));
    const float longDrip = std::min(sdf::Segment(p, {0.11f, 0.15f}, {0.11f, -0.18f}) - kHalfLine,
                                    sdf::Circle(p - Vec2{0.11f, -0.2f}, 0.07f));
    return std::min(band, std::min(shortDrip, longDrip));
}
float PainterFilled(Vec2 p) {
    return Cut(Block(p), PaintRun(p));
}
float PainterOutlined(Vec2 p) {
    return Union(Contour(Block(p)), PaintRun(p));
}

// A mergeable block: its round polarity badge with the plus.
float Plus(Vec2 p, float arm) {
    return std::min(sdf::Segment(p, {-arm, 0}, {arm, 0}), sdf::Segment(p, {0, -arm}, {0, arm})) -
           kHalfLine;
}
float MergeableFilled(Vec2 p) {
    return Cut(Block(p), Cut(sdf::Circle(p, 0.28f), Plus(p, 0.15f)));
}
float MergeableOutlined(Vec2 p) {
    return Union(Contour(Block(p)), Plus(p, 0.2f));
}

// The Quintor, the last piece of the puzzle: a jigsaw piece, knobs up and to the right,
// notches on the other two sides. `inset` moves every edge inwards by that much, so that
// the outline is a line wide all round.
float JigsawPiece(Vec2 p, float inset) {
    constexpr float kHalf = 0.26f;
    constexpr float kKnob = 0.14f;
    constexpr float kReach = 0.06f;  // how far a knob's centre lies beyond its side
    constexpr float kNotch = 0.1f;
    constexpr float kNotchDepth = 0.0f;             // how far a notch's centre lies inside its side
    constexpr float kShift = (kReach + kKnob) / 2;  // centres the piece in the box
    const Vec2 q = p + Vec2{kShift, kShift};
    float d = sdf::RoundedBox(q, {kHalf - inset, kHalf - inset}, std::max(0.06f - inset, 0.0f));
    for (const Vec2 knob : {Vec2{0, kHalf + kReach}, Vec2{kHalf + kReach, 0}})
        d = SmoothUnion(d, sdf::Circle(q - knob, kKnob - inset), 0.05f);
    for (const Vec2 notch : {Vec2{-kHalf + kNotchDepth, 0}, Vec2{0, -kHalf + kNotchDepth}})
        d = Cut(d, sdf::Circle(q - notch, kNotch + inset));
    return d;
}
float QuintorFilled(Vec2 p) {
    return JigsawPiece(p, 0);
}
float QuintorOutlined(Vec2 p) {
    return Cut(JigsawPiece(p, 0), JigsawPiece(p, kLine));
}

struct IconShapes {
    PuzzleGadget gadget;
    Shape filled;
    Shape outlined;
};

// One per row of the gadget table, in its order.
constexpr IconShapes kIcons[] = {
    {PuzzleGadget::FloorRotateStopping, RotateStoppingFilled, RotateStoppingOutlined},
    {PuzzleGadget::BlockZapper, ZapperFilled, ZapperOutlined},
    {PuzzleGadget::BlockLimited, LimitedFilled, LimitedOutlined},
    {PuzzleGadget::FloorStop, StopFilled, StopOutlined},
    {PuzzleGadget::FloorRotateNonStopping, RotateNonStoppingFilled, RotateNonStoppingOutlined},
    {PuzzleGadget::FloorVortex, VortexFilled, VortexOutlined},
    {PuzzleGadget::BlockDiagonal, DiagonalFilled, DiagonalOutlined},
    {PuzzleGadget::FloorCloner, ClonerFilled, ClonerOutlined},
    {PuzzleGadget::BlockBot, BotFilled, BotOutlined},
    {PuzzleGadget::FloorSwitch, SwitchFilled, SwitchOutlined},
    {PuzzleGadget::BlockPainter, PainterFilled, PainterOutlined},
    {PuzzleGadget::BlockMergeable, MergeableFilled, MergeableOutlined},
    {PuzzleGadget::Quintor, QuintorFilled, QuintorOutlined},
};

constexpr bool EveryGadgetHasItsIcon() {
    if (std::size(kIcons) != kGadgetCount)
        return false;
    for (std::size_t i = 0; i < kGadgetCount; ++i) {
        if (kIcons[i].gadget != kGadgetTable[i].gadget || !kIcons[i].filled || !kIcons[i].outlined)
            return false;
    }
    return true;
}
static_assert(EveryGadgetHasItsIcon(), "every gadget needs its icon, in the gadget table's order");

std::shared_ptr<const engine::Image> PaintIcon(Shape shape) {
    PictureCanvas canvas(1, 1);
    const float pixel = canvas.PixelSize();
    canvas.Paint([&](Vec2 p) { return engine::Color{1, 1, 1, sdf::Coverage(shape(p), pixel)}; });
    return canvas.Finish();
}

}  // namespace

std::string GadgetIconName(PuzzleGadget gadget) {
    const auto index = static_cast<std::size_t>(gadget);
    if (index >= std::size(kPuzzleGadgetNames))
        throw std::invalid_argument("no gadget has the value " + std::to_string(index));
    return "gadget-" + std::string(NameOf(gadget));
}

std::string GadgetIconOutlinedName(PuzzleGadget gadget) {
    return GadgetIconName(gadget) + "-outlined";
}

void AddGadgetIcons(engine::PictureRegistry& registry) {
    for (const IconShapes& icon : kIcons) {
        registry.Add(GadgetIconName(icon.gadget), PaintIcon(icon.filled));
        registry.Add(GadgetIconOutlinedName(icon.gadget), PaintIcon(icon.outlined));
    }
}

}  // namespace glissade
