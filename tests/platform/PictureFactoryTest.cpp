/*
 * Paints the game's pictures into a registry and judges them by their pixels: alpha for outline
 * and coverage, shade for lighting. A table gives the general rules that each listed picture must
 * meet, and one test walks through it. The other tests measure what is particular to single
 * pictures, such as where an arrow's ink lies, how far two digits overlap or whether a wall's
 * opposite edges match.
 */
#include "content/pictures/PictureFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/PicturePixels.h"

namespace {

using engine::Image;

using glissade::testing::Alpha;
using glissade::testing::Channel;
using glissade::testing::RequirePicture;
using glissade::testing::Shade;

// GoogleTest builds a new fixture for each test, so the pictures are painted again every time and
// no test sees another's registry.
class PictureFactory : public ::testing::Test {
  protected:
    void SetUp() override { glissade::AddGamePictures(registry_); }
    const Image& Get(const std::string& name) { return RequirePicture(registry_, name); }
    engine::PictureRegistry registry_;
};

// Tiles fill their square; a seamless tile has no border of its own, so that a run of
// them reads as one surface.
// A relief is a shape painted darker on purpose: it shades what lies under it.
enum class Kind { Shape, Relief, Tile, SeamlessTile };
// The kind selects which alpha and shade rules apply. Setting reachesEdge only lifts the ban on
// border ink; it does not demand that there be some.
struct Expectation {
    const char* name;
    Kind kind;
    bool reachesEdge;  // drawn flush with the picture's border on purpose
};

// A name listed here must meet the general rules below. Of the wires, wire-0 has to stay clear of
// its border, while wire-5 and wire-15 may run up to it.
const Expectation kPictures[] = {
    {"block", Kind::Shape, false},
    {"block-glow", Kind::Shape, false},
    {"block-arrow-Up", Kind::Shape, false},
    {"block-arrow-UpLeft", Kind::Shape, false},
    {"block-arrow-Left", Kind::Shape, false},
    {"block-arrow-DownLeft", Kind::Shape, false},
    {"block-arrow-Down", Kind::Shape, false},
    {"block-arrow-DownRight", Kind::Shape, false},
    {"block-arrow-Right", Kind::Shape, false},
    {"block-arrow-UpRight", Kind::Shape, false},
    {"drag-arrow-head", Kind::Shape, true},
    {"drag-arrow-tail", Kind::Shape, true},
    {"drag-arrow-ball", Kind::Shape, false},
    {"count-plate", Kind::Shape, false},
    {"digit-0", Kind::Shape, false},
    {"digit-1", Kind::Shape, false},
    {"digit-2", Kind::Shape, false},
    {"digit-3", Kind::Shape, false},
    {"digit-4", Kind::Shape, false},
    {"digit-5", Kind::Shape, false},
    {"digit-6", Kind::Shape, false},
    {"digit-7", Kind::Shape, false},
    {"digit-8", Kind::Shape, false},
    {"digit-9", Kind::Shape, false},
    {"target", Kind::Shape, false},
    {"target-off", Kind::Shape, false},
    {"wall", Kind::SeamlessTile, true},
    {"wall-relief", Kind::Relief, true},
    {"floor", Kind::Tile, true},
    {"wire-0", Kind::Shape, false},
    {"wire-5", Kind::Shape, true},
    {"wire-15", Kind::Shape, true},
    {"pad", Kind::Shape, false},
    {"pad-badge", Kind::Shape, false},
    {"vortex", Kind::Shape, false},
    {"rotate-cw-90", Kind::Shape, false},
    {"rotate-ccw-180", Kind::Shape, false},
    {"rotate-0", Kind::Shape, false},
    {"stop", Kind::Shape, false},
    {"stop-ring", Kind::Shape, false},
    {"zapper", Kind::Shape, false},
    {"switch-off", Kind::Shape, false},
    {"switch-on", Kind::Shape, false},
    {"cloner", Kind::Shape, false},
    {"cloner-ghost", Kind::Shape, false},
};

TEST_F(PictureFactory, EveryPictureIsSmoothAndWhole) {
    for (const Expectation& e : kPictures) {
        SCOPED_TRACE(e.name);
        const Image& image = Get(e.name);
        ASSERT_GT(image.width, 0);
        ASSERT_GT(image.height, 0);
        // This has to be fatal: the loops below index four bytes for each pixel, and would read
        // past the end of a shorter buffer.
        ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width * image.height * 4));
        EXPECT_NEAR(image.pixelsPerUnit, 128, 1);
        // Each pixel lands in exactly one of clear, partial and solid, so the three add up to the
        // picture's area.
        int clear = 0, partial = 0, solid = 0, borderInk = 0;
        int darkest = 255, lightest = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const int a = Alpha(image, x, y);
                (a == 0 ? clear : a == 255 ? solid : partial)++;
                const bool border =
                    x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
                // Only pixels at least half opaque count, so a faint anti-aliased fringe on the
                // border does not pass for a cut-off shape.
                if (border && a >= 128)
                    ++borderInk;
                // The shade range covers every pixel, clear ones included.
                darkest = std::min(darkest, Shade(image, x, y));
                lightest = std::max(lightest, Shade(image, x, y));
            }
        }
        if (e.kind == Kind::Shape || e.kind == Kind::Relief) {
            EXPECT_GT(clear, 0);
            // Anti-aliased edges: a share of the visible pixels is partly covered.
            EXPECT_GT(partial + solid, 150);
            // More than one visible pixel in 40 must be partly covered: of 4000 visible pixels,
            // over 100. Multiplying instead of dividing keeps the integer comparison exact.
            EXPECT_GT(partial * 40, partial + solid);
        } else {
            // A single pixel that is not fully opaque fails a tile, since what lies beneath would
            // show through there.
            EXPECT_EQ(solid, image.width * image.height);  // tiles butt together seamlessly
            if (e.kind == Kind::Tile) {
                EXPECT_GT(lightest - darkest, 20);  // bevel or border shading
            }
        }
        if (!e.reachesEdge) {
            EXPECT_EQ(borderInk, 0) << "the shape is cut off by the picture's edge";
        }
        if (e.kind != Kind::Relief) {
            EXPECT_GT(lightest, 200) << "pictures are light so that tinting shows the colour";
        }
    }
}

TEST_F(PictureFactory, BlockIsAnOpaqueRoundedTileLitFromAbove) {
    const Image& block = Get("block");
    // At 128 pixels a unit, 0.9 units is 115.2 pixels; 115 whole pixels make 0.898, which the
    // tolerance lets through.
    EXPECT_NEAR(block.width / block.pixelsPerUnit, 0.9f, 0.01f);
    const int w = block.width, h = block.height;
    EXPECT_EQ(Alpha(block, w / 2, h / 2), 255);
    // Besides the four corner pixels, (2, 2) must be clear too, which a square corner behind a
    // one-pixel margin would not satisfy.
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {2, 2}})
        EXPECT_EQ(Alpha(block, x, y), 0) << x << "," << y;
    EXPECT_EQ(Alpha(block, w / 2, 0), 0);    // a clear margin keeps the outline soft
    EXPECT_EQ(Alpha(block, w / 2, 3), 255);  // the sides are straight between the corners
    // Row 0 is the top, so the row a fifth of the way down must be lighter than the one four
    // fifths down.
    EXPECT_GT(Shade(block, w / 2, h / 5), Shade(block, w / 2, h * 4 / 5));
}

TEST_F(PictureFactory, GlowFadesOutwardsToNothing) {
    const Image& glow = Get("block-glow");
    EXPECT_NEAR(glow.width / glow.pixelsPerUnit, 1.5f, 0.01f);
    const int c = glow.width / 2;
    // Starts above any possible alpha, so the first comparison holds whatever the centre's value.
    // Equal neighbours are allowed; only a rise fails.
    int previous = 256;
    for (int x = c; x < glow.width; x += 4) {
        EXPECT_LE(Alpha(glow, x, c), previous);
        previous = Alpha(glow, x, c);
    }
    EXPECT_GT(Alpha(glow, c, c), 200);
    // Checked apart because steps of four can miss the last column: in a picture 192 pixels wide
    // they run from 96 to 188, never reaching 191.
    EXPECT_EQ(Alpha(glow, glow.width - 1, c), 0);
}

// Finds the centre of each arrow's ink, weighted by alpha, and compares its direction from the
// middle of the picture with the direction in the name.
TEST_F(PictureFactory, ArrowsSitNearTheEdgeTheyPointAt) {
    const std::pair<const char*, float> arrows[] = {
        {"Right", 0},  {"UpRight", 45},   {"Up", 90},    {"UpLeft", 135},
        {"Left", 180}, {"DownLeft", 225}, {"Down", 270}, {"DownRight", 315}};
    for (auto [direction, degrees] : arrows) {
        SCOPED_TRACE(direction);
        const Image& arrow = Get(std::string("block-arrow-") + direction);
        EXPECT_EQ(arrow.width, Get("block").width);
        double sx = 0, sy = 0, total = 0;
        for (int y = 0; y < arrow.height; ++y) {
            for (int x = 0; x < arrow.width; ++x) {
                const double a = Alpha(arrow, x, y);
                sx += a * (x + 0.5 - arrow.width / 2.0);
                // Rows count downwards while angles count anticlockwise from +x, so y is flipped
                // here. The half pixel measures from pixel centres; without it the sums would lean
                // to one side.
                sy += a * (arrow.height / 2.0 - y - 0.5);
                total += a;
            }
        }
        // Without ink there is no direction, and the division by total below would be by zero.
        ASSERT_GT(total, 0);
        const double angle = std::atan2(sy, sx) * 180 / 3.14159265358979;
        // atan2 yields -180 to 180 while the table runs to 315, so the difference is wrapped: Down
        // gives about -90, and -90 - 270 = -360 wraps to 0.
        EXPECT_NEAR(std::remainder(angle - degrees, 360.0), 0, 3);
        // Dividing by total turns the sums into a distance in pixels. Over a quarter of the width
        // means the ink's centre lies more than halfway from the middle to the side.
        EXPECT_GT(std::hypot(sx, sy) / total, arrow.width * 0.25);
    }
}

// Reduces each digit to a mask of its mostly opaque pixels, then compares all 45 pairs by shared
// ink over combined ink.
TEST_F(PictureFactory, DigitsAreTenDistinctGlyphs) {
    std::vector<std::vector<bool>> ink;
    for (int d = 0; d <= 9; ++d) {
        const Image& digit = Get("digit-" + std::to_string(d));
        std::vector<bool> mask;
        for (int y = 0; y < digit.height; ++y)
            for (int x = 0; x < digit.width; ++x)
                mask.push_back(Alpha(digit, x, y) >= 128);
        ink.push_back(std::move(mask));
    }
    for (int a = 0; a <= 9; ++a) {
        for (int b = a + 1; b <= 9; ++b) {
            std::size_t both = 0, either = 0;
            // Masks are compared index by index, which relies on all the digits having the same
            // dimensions. With 300 pixels inked in both and 500 in either, the ratio is 0.6 and
            // the pair passes.
            for (std::size_t i = 0; i < ink[a].size(); ++i) {
                both += ink[a][i] && ink[b][i];
                either += ink[a][i] || ink[b][i];
            }
            // 3 and 8 share most of their right half, so they overlap most.
            EXPECT_LT(static_cast<double>(both) / static_cast<double>(either), 0.8)
                << a << " and " << b << " look alike";
        }
    }
}

TEST_F(PictureFactory, TilesAndTailHaveTheirUnitSizes) {
    for (const char* name : {"wall", "floor", "target"}) {
        const Image& tile = Get(name);
        EXPECT_FLOAT_EQ(tile.width / tile.pixelsPerUnit, 1.0f) << name;
        EXPECT_FLOAT_EQ(tile.height / tile.pixelsPerUnit, 1.0f) << name;
    }
    // Wall squares join into one mass: no edge of their own on any side.
    const Image& wall = Get("wall");
    // The right edge of one square lies against the left edge of the next, so the two may differ
    // by only a few shades before a seam shows.
    EXPECT_NEAR(Shade(wall, 0, wall.height / 2), Shade(wall, wall.width - 1, wall.height / 2), 6);
    EXPECT_NEAR(Shade(wall, wall.width / 2, 0), Shade(wall, wall.width / 2, wall.height - 1), 6);
    const Image& floor = Get("floor");
    // Unlike the wall, a floor tile is darker at its edge than in its middle, which keeps single
    // squares visible.
    EXPECT_LT(Shade(floor, 0, floor.height / 2), Shade(floor, floor.width / 2, floor.height / 2));

    const Image& tail = Get("drag-arrow-tail");
    EXPECT_FLOAT_EQ(tail.width / tail.pixelsPerUnit, 1.0f);
    EXPECT_LT(tail.height, tail.width / 5);
    const int mid = tail.height / 2;
    // The middle row has ink in both the first and the last column, so the tail spans its whole
    // unit without a gap at either end.
    EXPECT_GT(Alpha(tail, 0, mid), 0);
    EXPECT_GT(Alpha(tail, tail.width - 1, mid), 0);
    EXPECT_EQ(Alpha(tail, 0, 0), 0);  // rounded ends

    const Image& head = Get("drag-arrow-head");
    EXPECT_GT(Alpha(head, 0, head.height / 2), 100);               // base on the left edge
    // Ink in the middle row but none near the top of the same column shows that the head narrows
    // towards this side.
    EXPECT_GT(Alpha(head, head.width - 3, head.height / 2), 100);  // tip towards +x
    EXPECT_EQ(Alpha(head, head.width - 3, 2), 0);
}

}  // namespace
