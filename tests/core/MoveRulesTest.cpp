/*
 * Checks when CheckPlayerMove lets a player's flick move a block, and along which line, on small
 * levels written as text maps. The first test takes one level through rest, motion and completion,
 * in that order, reading each state through the same reference to the move manager. The second
 * asks again after a pad has turned the block.
 */
#include <gtest/gtest.h>

#include "core/MoveRules.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// World directions: dy > 0 is up here, as in the world.
engine::Vec3 Dir(float dx, float dy) {
    return {dx, dy, 0};
}

TEST(MoveRules, RefusesBusyAndFinishedLevelsBotsAndWrongDirections) {
    LevelHarness level(
        LevelText("#######\n"
                  "#a...b#\n"
                  "#.....#\n"
                  "#c...x#\n"
                  "#######\n",
                  "a = { block = \"draggable\", allow = [\"down-right\"] }\n"
                  "b = { block = \"bot\", heading = 180 }\n"
                  "c = { block = \"draggable\" }\n"
                  "x = { pad = \"target\" }",
                  "\"BlockBot\", \"BlockDiagonal\""));
    level.RunFrames(1);
    // Cells count rows downward from the top while directions count y upward, so down-right is
    // Dir(1, -1) although it leads to higher row numbers.
    Block& a = level.RequireBlockAt(1, 1);
    Block& bot = level.RequireBlockAt(5, 1);
    const ItemMoveManager& moves = level.Moves();

    struct Case {
        Block* block;
        engine::Vec3 direction;
        MoveRefusal refusal;
    };
    const Case cases[] = {
        {&a, Dir(1, -1), MoveRefusal::None},
        {&a, Dir(1, 0.18f), MoveRefusal::None},  // 10 degrees up is 55 from down-right
        {&a, Dir(-0.17f, 1), MoveRefusal::NoAllowedDirection},  // 100 degrees: 145 away
        {&a, Dir(-1, 1), MoveRefusal::NoAllowedDirection},
        {&bot, Dir(-1, 0), MoveRefusal::BotBlock},
    };
    for (const Case& c : cases) {
        const MoveDecision d = CheckPlayerMove(moves, *c.block, c.direction);
        EXPECT_EQ(d.refusal, c.refusal) << c.direction.x << "," << c.direction.y;
        // A refusal carries a zero movement.
        EXPECT_EQ(d.Allowed(), d.movement.Length() > 0);
    }
    // Snapped onto down-right, as long as the flick's component along it.
    const MoveDecision snapped = CheckPlayerMove(moves, a, Dir(1, 0));
    // Down-right as a unit vector is (0.707, -0.707). The flick (1, 0) has a component of 0.707
    // along it, and 0.707 times 0.707 gives 0.5 on each axis.
    EXPECT_NEAR(snapped.movement.x, 0.5f, 1e-5f);
    EXPECT_NEAR(snapped.movement.y, -0.5f, 1e-5f);

    // Sends c toward the target in column 5. The check comes before the level is at rest, so even
    // a move that a was allowed above is refused.
    level.Flick(1, 3, 1, 0);
    EXPECT_EQ(CheckPlayerMove(moves, a, Dir(1, -1)).refusal, MoveRefusal::LevelBusy);
    ASSERT_TRUE(level.RunUntilIdle());
    ASSERT_TRUE(moves.IsLevelComplete());
    EXPECT_EQ(CheckPlayerMove(moves, a, Dir(1, -1)).refusal, MoveRefusal::LevelComplete);
}

TEST(MoveRules, ATurnedBlockIsFlickedAlongItsOwnAxes) {
    // The pad turns the block a quarter turn counter-clockwise: its own up is now left.
    LevelHarness level(
        LevelText("#######\n"
                  "#a.r..#\n"
                  "#######\n",
                  "a = { block = \"draggable\", allow = [\"up\", \"right\"] }\n"
                  "r = { pad = \"rotate\", rotate = 90, stopping = true }",
                  "\"FloorRotateStopping\""));
    level.RunFrames(1);
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    Block& a = level.RequireBlockAt(3, 1);
    const ItemMoveManager& moves = level.Moves();
    EXPECT_TRUE(CheckPlayerMove(moves, a, Dir(-1, 0)).Allowed());  // its own up
    EXPECT_TRUE(CheckPlayerMove(moves, a, Dir(0, 1)).Allowed());   // its own right
    // World right, which brought the block here, is now its own down, and that is not in its allow
    // list.
    EXPECT_EQ(CheckPlayerMove(moves, a, Dir(1, 0)).refusal, MoveRefusal::NoAllowedDirection);
}

}  // namespace
}  // namespace glissade::testing
