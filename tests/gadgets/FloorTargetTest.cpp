/*
 * Plays small levels on the harness and checks which block a target pad counts, when that count
 * rises and falls, and how the level's goal follows from it. Most tests flick a block, run until
 * the level is idle and then read both sides of the link, the block's over-target count and the
 * target's activatingBlock, which must agree. Body colours are read only after 31 further frames,
 * which gives the fade time to end.
 */
#include <gtest/gtest.h>

#include "core/GridHelper.h"
#include "flow/SceneManager.h"
#include "gadgets/FloorTarget.h"
#include "gadgets/Goal.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// Only for maps that place all four letters. The loader refuses a legend entry the map never uses,
// so smaller maps bring their own legend.
constexpr const char* kLegend =
    "a = { block = \"draggable\" }\nb = { block = \"draggable\" }\nx = { pad = \"target\" }\n"
    "y = { pad = \"target\" }";

// Callers dereference the result at once, so the square asked for must hold a target.
FloorTarget* TargetAt(LevelHarness& level, int column, int row) {
    return GridHelper::OccupiedBy<FloorTarget>(level.Scene(), level.level.CentreOf({column, row}));
}

// Follows a block's over-target count frame by frame.
struct CountProbe : engine::ComponentBase<CountProbe> {
    int highest = 0;
    // The count can rise and fall again within one RunUntilIdle, so a check afterwards would see
    // only 0; keeping the maximum preserves the brief 1.
    void OnFrameTick() override {
        highest = std::max(highest, GetComponent<Block>()->OverTargetCount());
    }
};

TEST(FloorTarget, ABlockComingToRestOnATargetStaysCounted) {
    LevelHarness level(LevelText("######\n#a..x#\n#b..y#\n######\n", kLegend));
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    Block& block = level.RequireBlockAt(4, 1);
    EXPECT_EQ(block.OverTargetCount(), 1);  // the overlap end of turning static is ignored
    EXPECT_TRUE(TargetAt(level, 4, 1)->Activated());
    EXPECT_FALSE(level.Moves().IsLevelComplete());  // the other target is still empty
    level.RunFrames(31);
    EXPECT_EQ(block.BlockBody()->GetColor(), LevelColorScheme(level.Scene())->target);
}

TEST(FloorTarget, ABlockSlidingOverATargetLightsUpAndFadesBack) {
    LevelHarness level(LevelText("#######\n#a.x..#\n#######\n",
                                 "a = { block = \"draggable\" }\nx = { pad = \"target\" }"));
    Block& block = level.RequireBlockAt(1, 1);
    // Added before the flick so that the probe ticks during the whole slide.
    auto& probe = block.GetEntity().AddComponent<CountProbe>();
    level.Flick(block, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(block), (Square{5, 1}));
    // Exactly 1: a single pass over the pad must not count the block twice.
    EXPECT_EQ(probe.highest, 1);
    EXPECT_EQ(block.OverTargetCount(), 0);
    EXPECT_FALSE(TargetAt(level, 3, 1)->activatingBlock);
    level.RunFrames(31);
    EXPECT_EQ(block.BlockBody()->GetColor(), LevelColorScheme(level.Scene())->block);
    EXPECT_EQ(block.GetEntity().LocalScale().x, 1.0f);
}

TEST(FloorTarget, ARestingBlockFlickedAwayIsCountedOnceAndUncountedAsItLeaves) {
    LevelHarness level(
        LevelText("#######\n#x...#\n#######\n", "x = { block = \"draggable\", pad = \"target\" }"));
    Block& block = level.RequireBlockAt(1, 1);
    FloorTarget& target = *TargetAt(level, 1, 1);
    // The block starts on the pad without having moved there, so the target is given two frames to
    // count it.
    level.RunFrames(2);
    ASSERT_EQ(block.OverTargetCount(), 1);
    level.Flick(block, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    // Had setting off counted the block a second time, the one decrement on leaving would give 1
    // here.
    EXPECT_EQ(block.OverTargetCount(), 0);
    EXPECT_FALSE(target.activatingBlock);
}

TEST(FloorTarget, TheFirstBlockToArriveIsTheOneCounted) {
    LevelHarness level(LevelText("######\n#a.xb#\n######\n",
                                 "a = { block = \"draggable\" }\nb = { block = \"draggable\" }\n"
                                 "x = { pad = \"target\" }"));
    Block& a = level.RequireBlockAt(1, 1);
    Block& b = level.RequireBlockAt(4, 1);
    FloorTarget& target = *TargetAt(level, 3, 1);
    level.Flick(b, -1, 0);  // over the target and on until it meets a
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(b), (Square{2, 1}));
    EXPECT_FALSE(target.activatingBlock);  // b passed over and left
    // Called directly, with neither block standing on the pad, to fix the order of arrival: a
    // takes the free target, and b then changes neither activatingBlock nor its own count.
    target.TriggerWith(a);
    target.TriggerWith(b);
    EXPECT_EQ(target.activatingBlock.Get(), &a);
    EXPECT_EQ(b.OverTargetCount(), 0);
}

TEST(FloorTarget, SwitchingOffACoveredTargetUncountsItAtOnce) {
    LevelHarness level(
        LevelText("####\n#x.#\n####\n", "x = { block = \"draggable\", pad = \"target\" }"));
    level.RunFrames(2);
    Block& block = level.RequireBlockAt(1, 1);
    FloorTarget& target = *TargetAt(level, 1, 1);
    Goal& goal = *level.Scene().FindObjectOfType<Goal>();
    ASSERT_TRUE(goal.Achieved());
    // No frame runs between Switch and the checks, so Switch itself has to uncount the block and
    // the goal has to read the new state at once.
    target.Switch(false);
    EXPECT_FALSE(goal.Achieved());
    EXPECT_EQ(block.OverTargetCount(), 0);
    EXPECT_EQ(target.GetComponent<engine::SpriteRenderer>()->GetColor(),
              LevelColorScheme(level.Scene())->switchOff);
    target.Switch(false);  // repeated: the count stays at 0
    EXPECT_EQ(block.OverTargetCount(), 0);
    // The block never left the pad, so no new overlap begins; switching on has to count it again
    // by itself.
    target.Switch(true);
    EXPECT_TRUE(goal.Achieved());
    EXPECT_EQ(block.OverTargetCount(), 1);
}

TEST(FloorTarget, ATargetWhoseBlockWasDestroyedIsEmpty) {
    LevelHarness level(LevelText(
        "#####\n#x.b#\n#####\n",
        "x = { block = \"draggable\", pad = \"target\" }\nb = { block = \"draggable\" }"));
    level.RunFrames(2);
    FloorTarget& target = *TargetAt(level, 1, 1);
    level.Scene().Destroy(level.RequireBlockAt(1, 1).GetEntity());
    level.RunFrames(1);
    // The reference must read as empty once its block is gone. As the first arrival keeps the pad,
    // a stale one would stop b from being counted below.
    EXPECT_FALSE(target.activatingBlock);
    EXPECT_FALSE(target.Activated());
    EXPECT_FALSE(level.Moves().IsLevelComplete());
    Block& b = level.RequireBlockAt(3, 1);
    level.Flick(b, -1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(target.activatingBlock.Get(), &b);
    EXPECT_TRUE(level.Moves().IsLevelComplete());
}

TEST(Goal, NeedsAtLeastOneTargetAndEveryTargetCovered) {
    // With no targets, "every target is covered" would hold trivially, so the goal has to rule out
    // the empty set separately.
    LevelHarness none(LevelText("####\n#a.#\n####\n"));
    EXPECT_FALSE(none.Scene().FindObjectOfType<Goal>()->Achieved());

    LevelHarness two(LevelText("######\n#a..x#\n#b..y#\n######\n", kLegend));
    Goal& goal = *two.Scene().FindObjectOfType<Goal>();
    two.Flick(1, 1, 1, 0);
    ASSERT_TRUE(two.RunUntilIdle());
    EXPECT_FALSE(goal.Achieved());
    two.Flick(1, 2, 1, 0);
    ASSERT_TRUE(two.RunUntilIdle());
    EXPECT_TRUE(goal.Achieved());
    EXPECT_TRUE(two.Moves().IsLevelComplete());
}

}  // namespace
}  // namespace glissade::testing
