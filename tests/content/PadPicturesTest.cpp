#include "content/pictures/PadPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tilemap/Tilemap.h"
#include "tests/support/PicturePixels.h"

namespace glissade {
namespace {

using engine::Image;
using engine::Vec2;
using testing::RequirePicture;

class PadPictures : public ::testing::Test {
  protected:
    void SetUp() override { AddPadPictures(registry_); }
    const Image& Get(const std::string& name) { return RequirePicture(registry_, name); }
    engine::PictureRegistry registry_;
};

std::size_t Index(const Image& image, int x, int y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
            static_cast<std::size_t>(x)) *
           4;
}

// The pixel under a point given in units from the picture's centre, y up.
int AlphaAt(const Image& image, Vec2 p) {
    const int x = std::clamp(static_cast<int>(std::floor(p.x * image.pixelsPerUnit +
                                                         static_cast<float>(image.width) / 2)),
                             0, image.width - 1);
    const int y = std::clamp(static_cast<int>(std::floor(static_cast<float>(image.height) / 2 -
                                                         p.y * image.pixelsPerUnit)),
                             0, image.height - 1);
    return image.rgba[Index(image, x, y) + 3];
}

int ShadeAt(const Image& image, Vec2 p) {
    const int x = static_cast<int>(
        std::floor(p.x * image.pixelsPerUnit + static_cast<float>(image.width) / 2));
    const int y = static_cast<int>(
        std::floor(static_cast<float>(image.height) / 2 - p.y * image.pixelsPerUnit));
    return image.rgba[Index(image, x, y)];
}

// Share of the picture's area that is mostly covered.
double InkShare(const Image& image) {
    int ink = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            ink += image.rgba[Index(image, x, y) + 3] >= 128;
    }
    return static_cast<double>(ink) / (image.width * image.height);
}

TEST_F(PadPictures, AWireReachesTheEdgeOfEveryWiredNeighbourAndNoOther) {
    struct Edge {
        int bit;
        Vec2 at;  // just inside the middle of that edge
    };
    const Edge edges[] = {{engine::Tilemap::kNeighbourUp, {0, 0.495f}},
                          {engine::Tilemap::kNeighbourLeft, {-0.495f, 0}},
                          {engine::Tilemap::kNeighbourDown, {0, -0.495f}},
                          {engine::Tilemap::kNeighbourRight, {0.495f, 0}}};
    for (int mask = 0; mask < 16; ++mask) {
        SCOPED_TRACE("mask " + std::to_string(mask));
        const Image& wire = Get(WirePictureName(mask));
        EXPECT_EQ(wire.width, wire.pixelsPerUnit) << "one square wide";
        EXPECT_GT(AlphaAt(wire, {0, 0}), 200) << "every wire square shows at its middle";
        for (const Edge& edge : edges) {
            if (mask & edge.bit)
                EXPECT_GT(AlphaAt(wire, edge.at), 200) << "joins the neighbour at " << edge.bit;
            else
                EXPECT_EQ(AlphaAt(wire, edge.at), 0) << "runs out towards " << edge.bit;
        }
        // Thin traces on the floor, never a square of the size of a block.
        for (const Vec2 corner :
             {Vec2{0.3f, 0.3f}, Vec2{-0.3f, 0.3f}, Vec2{0.3f, -0.3f}, Vec2{-0.3f, -0.3f}}) {
            EXPECT_EQ(AlphaAt(wire, corner), 0);
        }
        EXPECT_LT(InkShare(wire), 0.3);
    }
}

TEST_F(PadPictures, ARotationArrowShowsItsDirectionAndHowFarItTurns) {
    std::set<std::vector<std::uint8_t>> seen;
    for (int degrees = -360; degrees <= 360; degrees += 45) {
        SCOPED_TRACE(degrees);
        const Image& arrow = Get(RotatePictureName(degrees));
        EXPECT_TRUE(seen.insert(arrow.rgba).second) << "looks like another amount";
        if (degrees <= 0)
            continue;
        // Clockwise is the mirror image of counter-clockwise, so it cannot be mistaken
        // for it: it is not the same picture.
        const Image& mirror = Get(RotatePictureName(-degrees));
        int mismatched = 0;
        for (int y = 0; y < arrow.height; ++y) {
            for (int x = 0; x < arrow.width; ++x) {
                mismatched += std::abs(arrow.rgba[Index(arrow, x, y) + 3] -
                                       mirror.rgba[Index(mirror, arrow.width - 1 - x, y) + 3]) > 8;
            }
        }
        EXPECT_LT(mismatched, arrow.width);
        EXPECT_NE(arrow.rgba, mirror.rgba);
    }
    // The further the turn, the further round the arrow sweeps.
    EXPECT_LT(InkShare(Get(RotatePictureName(45))), InkShare(Get(RotatePictureName(90))));
    EXPECT_LT(InkShare(Get(RotatePictureName(90))), InkShare(Get(RotatePictureName(180))));
    EXPECT_LT(InkShare(Get(RotatePictureName(-90))), InkShare(Get(RotatePictureName(-270))));
    EXPECT_EQ(RotatePictureName(90), "rotate-ccw-90");
    EXPECT_EQ(RotatePictureName(-180), "rotate-cw-180");
}

TEST_F(PadPictures, ASwitchedOffTargetIsAHollowDashedRing) {
    const Image& live = Get(kTargetPicture);
    const Image& off = Get(kTargetOffPicture);
    EXPECT_GT(AlphaAt(live, {0, 0}), 200);
    EXPECT_EQ(AlphaAt(off, {0, 0}), 0) << "the middle is hollow";
    // Round the ring: the live one is whole, the switched-off one broken into dashes that
    // still go most of the way round.
    int liveInk = 0, offInk = 0;
    constexpr int kSamples = 360;
    for (int i = 0; i < kSamples; ++i) {
        const float a = static_cast<float>(i) * 2 * 3.14159265f / kSamples;
        const Vec2 p{0.3675f * std::cos(a), 0.3675f * std::sin(a)};
        liveInk += AlphaAt(live, p) > 128;
        offInk += AlphaAt(off, p) > 128;
    }
    EXPECT_EQ(liveInk, kSamples);
    EXPECT_GT(offInk, kSamples / 3);
    EXPECT_LT(offInk, kSamples * 3 / 4);
}

TEST_F(PadPictures, ASwitchShowsByItsLeverWhetherItIsPressed) {
    const Image& released = Get(kSwitchReleasedPicture);
    const Image& pressed = Get(kSwitchPressedPicture);
    // Beside the slot, where only the lever's knob reaches.
    const Vec2 top{0.105f, 0.2f};
    const Vec2 bottom{0.105f, -0.2f};
    EXPECT_GT(AlphaAt(released, bottom), 200);
    EXPECT_LT(AlphaAt(released, top), 100);
    EXPECT_GT(AlphaAt(pressed, top), 200);
    EXPECT_LT(AlphaAt(pressed, bottom), 100);
    // The slot is lit while pressed.
    EXPECT_GT(ShadeAt(pressed, {0, 0}), ShadeAt(released, {0, 0}) + 100);
    // Both keep the plate's rim right out near the square's edge, where it shows round a
    // block resting on the switch.
    for (const Image* image : {&released, &pressed})
        EXPECT_GT(AlphaAt(*image, {0, 0.45f}), 200);
}

TEST_F(PadPictures, WallsJoinWithoutSeamsAndStandOnARelief) {
    const Image& wall = Get(kWallPicture);
    ASSERT_EQ(wall.width, wall.height);
    // Opposite edges match, so that a run of wall squares reads as one solid mass rather
    // than as tiles.
    for (int i = 0; i < wall.width; ++i) {
        EXPECT_NEAR(wall.rgba[Index(wall, 0, i)], wall.rgba[Index(wall, wall.width - 1, i)], 6);
        EXPECT_NEAR(wall.rgba[Index(wall, i, 0)], wall.rgba[Index(wall, i, wall.height - 1)], 6);
        EXPECT_EQ(wall.rgba[Index(wall, i, i) + 3], 255);
    }
    const Image& relief = Get(kWallReliefPicture);
    EXPECT_EQ(relief.width, wall.width);
    EXPECT_NEAR(static_cast<float>(relief.height) / relief.pixelsPerUnit, 1 + kWallReliefDepth,
                0.01f);
    const float wallBottom = static_cast<float>(relief.height) / relief.pixelsPerUnit / 2 - 1;
    EXPECT_EQ(AlphaAt(relief, {0, wallBottom + 0.3f}), 0) << "nothing under the wall itself";
    // Just below the wall: its front face, solid and darker than the top.
    EXPECT_EQ(AlphaAt(relief, {0, wallBottom - 0.05f}), 255);
    EXPECT_LT(ShadeAt(relief, {0, wallBottom - 0.05f}), ShadeAt(wall, {0, 0}) - 60);
    // Then a shadow that fades out before the relief's end.
    const int shadow = AlphaAt(relief, {0, wallBottom - 0.18f});
    EXPECT_GT(shadow, 20);
    EXPECT_LT(shadow, 200);
    EXPECT_LT(AlphaAt(relief, {0, wallBottom - kWallReliefDepth + 0.01f}), 8);
}

TEST_F(PadPictures, ZapperAndClonerArePlatesApartFromWallsAndVortices) {
    const Image& zapper = Get(kZapperPicture);
    // The hazard border runs dark and light round the edge: the stripes cross it.
    int dark = 0, light = 0;
    for (float x = -0.4f; x <= 0.4f; x += 0.01f) {
        const int shade = ShadeAt(zapper, {x, 0.42f});
        dark += shade < 110;
        light += shade > 200;
    }
    EXPECT_GT(dark, 10);
    EXPECT_GT(light, 10);
    EXPECT_GT(AlphaAt(zapper, {0.02f, 0.05f}), 200) << "the bolt in the middle";

    // A cloner is a frame with the floor showing through, unlike a solid wall square, and
    // square-cornered, unlike the round vortex.
    const Image& cloner = Get(kClonerPicture);
    const Image& vortex = Get(kVortexPicture);
    EXPECT_GT(AlphaAt(cloner, {0.41f, 0.41f}), 200);
    EXPECT_EQ(AlphaAt(vortex, {0.41f, 0.41f}), 0);
    EXPECT_LT(AlphaAt(cloner, {0.3f, 0}), 128);
}

// The two rotation pads differ in shape, not only in colour: the stopping pad's octagon is a
// closed frame all the way round, the other pad's ring of arrows is open in several places.
TEST_F(PadPictures, TheStoppingPadIsClosedAndThePassingPadsRingIsOpen) {
    auto gapsRound = [](const Image& image, float radius) {
        int gaps = 0;
        bool inked = true;
        constexpr int kSteps = 720;
        for (int i = 0; i <= kSteps; ++i) {
            const float a = static_cast<float>(i) * 2 * 3.14159265f / kSteps;
            // The most ink across the line's width at this angle.
            int alpha = 0;
            for (float r = radius - 0.03f; r <= radius + 0.03f; r += 0.005f)
                alpha = std::max(alpha, AlphaAt(image, {r * std::cos(a), r * std::sin(a)}));
            const bool now = alpha >= 128;
            if (i > 0 && inked && !now)
                ++gaps;
            inked = now;
        }
        return gaps;
    };
    EXPECT_EQ(gapsRound(Get(kStopRingPicture), 0.38f), 0);
    for (int degrees : {90, -90}) {
        SCOPED_TRACE(degrees);
        EXPECT_GE(gapsRound(Get(PassRingPictureName(degrees)), 0.425f), 4);
    }
    EXPECT_NE(PassRingPictureName(90), PassRingPictureName(-90));
}

}  // namespace
}  // namespace glissade
