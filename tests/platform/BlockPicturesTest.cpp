#include "content/pictures/BlockPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/PicturePixels.h"

namespace {

using engine::Image;

using glissade::testing::Alpha;
using glissade::testing::RequirePicture;

class BlockPictures : public ::testing::Test {
  protected:
    void SetUp() override { glissade::AddBlockPictures(registry_); }
    const Image& Get(const std::string& name) { return RequirePicture(registry_, name); }
    // The alpha at a point given in units from the picture's centre, y up.
    int AlphaAt(const Image& image, float x, float y) {
        const int px = static_cast<int>(std::floor(image.width / 2.0f + x * image.pixelsPerUnit));
        const int py = static_cast<int>(std::floor(image.height / 2.0f - y * image.pixelsPerUnit));
        return Alpha(image, px, py);
    }
    engine::PictureRegistry registry_;
};

// A shaft runs back from every arrow's head towards the middle, so that a diagonal arrow
// reads as an arrow into its corner, not as a corner bracket: ink on the arrow's own line
// inside its head, and none just beside that line, where a bracket's arms would be.
TEST_F(BlockPictures, EveryArrowHasAShaftBehindItsHead) {
    const std::pair<const char*, float> arrows[] = {
        {"Right", 0},  {"UpRight", 45},   {"Up", 90},    {"UpLeft", 135},
        {"Left", 180}, {"DownLeft", 225}, {"Down", 270}, {"DownRight", 315}};
    for (auto [direction, degrees] : arrows) {
        SCOPED_TRACE(direction);
        const Image& arrow = Get(std::string("block-arrow-") + direction);
        const bool diagonal = std::fmod(degrees, 90.0f) != 0;
        const float radians = degrees * 3.14159265f / 180;
        const float cx = std::cos(radians), cy = std::sin(radians);
        // Half way along the shaft, and a little to each side of it.
        const float along = diagonal ? 0.33f : 0.25f;
        EXPECT_GT(AlphaAt(arrow, cx * along, cy * along), 200);
        for (float side : {-0.07f, 0.07f})
            EXPECT_EQ(AlphaAt(arrow, cx * along - cy * side, cy * along + cx * side), 0);
        // The head is wider than the shaft.
        const float head = diagonal ? 0.40f : 0.315f;
        for (float side : {-0.05f, 0.05f})
            EXPECT_GT(AlphaAt(arrow, cx * head - cy * side, cy * head + cx * side), 200);
        // The middle stays clear for the count plate and the badges.
        EXPECT_EQ(AlphaAt(arrow, cx * 0.18f, cy * 0.18f), 0);
    }
}

TEST_F(BlockPictures, TheBotsHeadingArrowSitsWellInsideItsEdge) {
    const Image& heading = Get("bot-heading");
    const float half = glissade::kBlockPictureSide / 2;
    EXPECT_GT(AlphaAt(heading, 0.3f, 0), 200);
    for (float x = half - 0.07f; x < half; x += 0.01f)
        EXPECT_EQ(AlphaAt(heading, x, 0), 0) << x;
    EXPECT_GT(AlphaAt(heading, 0.23f, 0.08f), 200);  // a broad head
    EXPECT_EQ(AlphaAt(heading, 0.0f, 0.12f), 0);     // on a narrow shaft
}

// The turn rule is told by shape, not colour: two arrows, each the mirror of the other and
// neither the same as its mirror.
TEST_F(BlockPictures, TheTwoTurnArrowsAreMirrorImagesThatDiffer) {
    const Image& clockwise = Get("bot-turn-clockwise");
    const Image& anticlockwise = Get("bot-turn-anticlockwise");
    ASSERT_EQ(clockwise.width, anticlockwise.width);
    ASSERT_EQ(clockwise.height, anticlockwise.height);
    int mirrored = 0, differing = 0, ink = 0;
    for (int y = 0; y < clockwise.height; ++y) {
        for (int x = 0; x < clockwise.width; ++x) {
            const int a = Alpha(clockwise, x, y);
            const int mirror = Alpha(anticlockwise, clockwise.width - 1 - x, y);
            mirrored += std::abs(a - mirror) <= 2;
            differing += std::abs(a - Alpha(anticlockwise, x, y)) > 128;
            ink += a > 128;
        }
    }
    EXPECT_EQ(mirrored, clockwise.width * clockwise.height);
    EXPECT_GT(ink, 300);
    EXPECT_GT(differing, ink / 10);
    // Round the middle, clear in the middle for the order pips.
    EXPECT_EQ(AlphaAt(clockwise, 0, 0), 0);
    EXPECT_GT(AlphaAt(clockwise, 0, 0.125f), 200);
}

// The drop's outline lies all round it: wherever the drop has ink, so has the rim, and the
// rim reaches past the drop on every side.
TEST_F(BlockPictures, ThePaintDropHasAnOutlineAllRound) {
    const Image& drop = Get("painter-mark");
    const Image& rim = Get("painter-mark-rim");
    ASSERT_EQ(drop.width, rim.width);
    int dropInk = 0, rimOnly = 0;
    for (int y = 0; y < drop.height; ++y) {
        for (int x = 0; x < drop.width; ++x) {
            const int d = Alpha(drop, x, y);
            const int r = Alpha(rim, x, y);
            EXPECT_GE(r + 1, d) << x << "," << y;
            dropInk += d > 128;
            rimOnly += r > 128 && d == 0;
        }
    }
    EXPECT_GT(dropInk, 500);
    EXPECT_GT(rimOnly, dropInk / 5);
    // A point at the top, a round end below: wider low than high.
    auto width = [&](float y) {
        int n = 0;
        for (int x = 0; x < drop.width; ++x)
            n +=
                Alpha(drop, x, static_cast<int>(drop.height / 2.0f - y * drop.pixelsPerUnit)) > 128;
        return n;
    };
    EXPECT_GT(width(-0.05f), 2 * width(0.1f));
}

}  // namespace
