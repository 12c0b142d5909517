/*
 * Follows one block's colours, scale and solid box as ChangeOverTargetCount raises and lowers its
 * count of targets. The calls start fades and start or end a pulse, and the frames run afterwards
 * carry these on. The first frame after a call shows the starting values and the next 30 play the
 * fade, so the tests run 31 frames to see a finished colour.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "flow/SceneManager.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

struct OverTarget : ::testing::Test {
    // Declared first, because the members below are initialised in order and look things up in it.
    LevelHarness level{LevelText("####\n#a.#\n####\n")};
    Block& block = level.RequireBlockAt(1, 1);
    const ColorScheme& scheme = *LevelColorScheme(level.Scene());

    engine::Color Body() const { return block.BlockBody()->GetColor(); }
    engine::Color Glow() const { return block.Glow->GetColor(); }
    float Scale() const { return block.GetEntity().LocalScale().x; }
};

TEST_F(OverTarget, OneTargetLightsAndPulsesTheBlock) {
    block.ChangeOverTargetCount(1);
    level.RunFrames(31);
    EXPECT_EQ(Body(), scheme.target);
    EXPECT_EQ(Glow(), scheme.target);
    block.ChangeOverTargetCount(-1);
    // The scale is back at full size at once, with no frame run, while the colours still have to
    // fade.
    EXPECT_EQ(Scale(), 1.0f);
    level.RunFrames(31);
    EXPECT_EQ(Body(), scheme.block);
    EXPECT_EQ(Glow(), engine::Color::Clear());
}

TEST_F(OverTarget, ThePulseRunsBetweenFullSizeAndEightyPercent) {
    block.ChangeOverTargetCount(1);
    level.RunFrames(1);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // A cycle is 30 frames, 15 down to 0.8 and 15 back up.
    level.RunFrames(15);
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
    level.RunFrames(15);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

// The pulse is for the eye: a block flicked into a pulsing one stops at the same place
// whatever frame of the pulse it meets.
TEST_F(OverTarget, ThePulseLeavesTheSolidBoxItsFullSize) {
    block.ChangeOverTargetCount(1);
    level.RunFrames(16);
    ASSERT_FLOAT_EQ(Scale(), 0.8f);
    const engine::Collider* solid = nullptr;
    for (const engine::Collider* c : block.GetEntity().GetComponents<engine::Collider>()) {
        if (!c->IsTrigger())
            solid = c;
    }
    ASSERT_NE(solid, nullptr);
    const engine::Bounds bounds = solid->GetBounds();
    // A box that followed the 0.8 scale would measure 0.72.
    EXPECT_FLOAT_EQ(bounds.max.x - bounds.min.x, 0.9f);
    EXPECT_FLOAT_EQ(bounds.max.y - bounds.min.y, 0.9f);
}

TEST_F(OverTarget, FallingFromTwoToOneRestartsThePulseAndFadesAgain) {
    block.ChangeOverTargetCount(1);
    block.ChangeOverTargetCount(1);
    // Long enough to finish the fade and to be 9 frames into the second pulse cycle, so a restart
    // shows in the scale.
    level.RunFrames(40);
    EXPECT_EQ(block.OverTargetCount(), 2);
    EXPECT_LT(Scale(), 1.0f);
    block.BlockBody()->SetColor(scheme.block);  // something else recoloured it meanwhile
    block.ChangeOverTargetCount(-1);
    level.RunFrames(1);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);  // the pulse starts again at full size
    level.RunFrames(30);
    EXPECT_EQ(Body(), scheme.target);  // faded to the target colour again
}

TEST_F(OverTarget, LoweringAtZeroStaysAtZeroAndFadesToTheDefaultAgain) {
    block.BlockBody()->SetColor(scheme.target);
    block.ChangeOverTargetCount(-1);
    EXPECT_EQ(block.OverTargetCount(), 0);
    level.RunFrames(31);
    EXPECT_EQ(Body(), scheme.block);
}

TEST_F(OverTarget, ANewFadeCancelsTheRunningOne) {
    block.ChangeOverTargetCount(1);
    level.RunFrames(10);
    block.ChangeOverTargetCount(-1);
    level.RunFrames(31);
    EXPECT_EQ(Body(), scheme.block);  // the first fade did not finish over it
    // The pulse has ended too, not just both fades.
    EXPECT_EQ(block.RunningSequenceCount(), 0u);
}

}  // namespace
}  // namespace glissade::testing
