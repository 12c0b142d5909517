/*
 * Levels are drawn as text maps, played by flicking a block, run until the move manager is idle
 * and then compared with the expected squares, to check floor pads that work in pairs. One kind of
 * pad carries a block to its partner, where it slides on; the other lets the block stay and makes
 * a copy of it on the partner. In both cases the effect belongs to the flick that caused it, so
 * the move count rises by one per flick even when several movements start. Effects that last some
 * frames are caught by stopping the run when they begin and then stepping frame by frame.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "core/GridHelper.h"
#include "flow/SceneManager.h"
#include "gadgets/Bot.h"
#include "gadgets/BotManager.h"
#include "gadgets/FloorCloner.h"
#include "gadgets/FloorVortex.h"
#include "input/DraggableBlockLimitedCount.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// Pads name their partner by its letter, so both letters of a pair must appear together in a map.
// P and O put a block and a vortex on one square: P for a block that starts on a pad, O for an
// exit that is already taken.
constexpr const char* kLegend =
    "a = { block = \"draggable\" }\n"
    "b = { block = \"draggable\" }\n"
    "n = { block = \"draggable\", count = 2 }\n"
    "A = { pad = \"vortex\", pair = \"B\" }\n"
    "B = { pad = \"vortex\", pair = \"A\" }\n"
    "P = { block = \"draggable\", pad = \"vortex\", pair = \"Q\" }\n"
    "Q = { pad = \"vortex\", pair = \"P\" }\n"
    "E = { pad = \"vortex\", pair = \"O\" }\n"
    "O = { block = \"draggable\", pad = \"vortex\", pair = \"E\" }\n"
    "C = { pad = \"cloner\", pair = \"D\" }\n"
    "D = { pad = \"cloner\", pair = \"C\" }\n"
    "R = { block = \"bot\", heading = 270 }\n";

std::string Text(std::string_view map) {
    return LevelText(map, UsedLegend(map, kLegend),
                     "\"FloorVortex\", \"FloorCloner\", \"BlockLimited\", \"BlockBot\"");
}

// The starts count tells a real passage from a block that just stops: sliding in is one start and
// sliding out of the partner is a second. A blocked or switched-off passage leaves the block
// resting on the entry at {3, 1} with one start.
TEST(FloorVortex, SendsABlockThroughToSlideOnFromThePairedVortexAsOneMove) {
    struct Case {
        const char* name;
        const char* map;
        bool switchOffExit;
        bool switchOffEntry;
        Square expected;
        int starts;
    };
    // In the first case the block enters at {3, 1}, comes out at {3, 3} and slides on to {5, 3}.
    // In the last case the exit itself is at {5, 3} beside the wall, so there is no square left to
    // slide over, yet the second start is still raised.
    const Case cases[] = {
        {"through and on",
         "#######\n#a.A..#\n#.....#\n#..B..#\n#######\n",
         false,
         false,
         {5, 3},
         2},
        {"the paired vortex occupied",
         "#######\n#a.E..#\n#.....#\n#..O..#\n#######\n",
         false,
         false,
         {3, 1},
         1},
        {"the paired vortex switched off",
         "#######\n#a.A..#\n#.....#\n#..B..#\n#######\n",
         true,
         false,
         {3, 1},
         1},
        {"the entry vortex switched off",
         "#######\n#a.A..#\n#.....#\n#..B..#\n#######\n",
         false,
         true,
         {3, 1},
         1},
        {"coming out against a wall",
         "#######\n#a.A..#\n#.....#\n#....B#\n#######\n",
         false,
         false,
         {5, 3},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness level(Text(c.map));
        for (FloorVortex* vortex : level.Scene().FindObjectsOfType<FloorVortex>()) {
            const Square s = level.level.SquareAt(vortex->GetEntity().Position());
            // The entry is at {3, 1} in all the maps above, so a vortex anywhere else is the exit.
            // A new case must keep that square for its entry.
            const bool entry = s == Square{3, 1};
            if ((entry && c.switchOffEntry) || (!entry && c.switchOffExit))
                vortex->Switch(false);
        }
        Block& block = level.RequireBlockAt(1, 1);
        int starts = 0;
        // Subscribed before the flick, or the slide into the vortex would be missed and the count
        // would be one short.
        block.EveryMovementBeforeStarted.Subscribe([&](Block&) { ++starts; });
        level.Flick(block, 1, 0);
        ASSERT_TRUE(level.RunUntilIdle());
        EXPECT_EQ(level.SquareOf(block), c.expected);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(level.Moves().MoveCount(), 1);
        EXPECT_FALSE(level.Moves().Busy());
    }
}

// A vortex acts on arrival, not on departure. If leaving set it off, the block would end in row 3
// by way of Q instead of at {5, 1} in its own row.
TEST(FloorVortex, ABlockRestingOnAVortexLeavesItFreely) {
    LevelHarness level(Text("#######\n#P....#\n#.....#\n#..Q..#\n#######\n"));
    Block& block = level.RequireBlockAt(1, 1);
    level.Flick(block, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(block), (Square{5, 1}));
}

// The passage raises two movement starts, but the limit is charged per move: a count of 2 drops to
// 1, not to 0.
TEST(FloorVortex, ALimitedCountBlockUsesOneMoveForThePassage) {
    LevelHarness level(Text("#######\n#n.A..#\n#.....#\n#..B..#\n#######\n"));
    Block& block = level.RequireBlockAt(1, 1);
    level.Flick(block, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    ASSERT_EQ(level.SquareOf(block), (Square{5, 3}));
    EXPECT_EQ(block.GetComponent<DraggableBlockLimitedCount>()->Count, 1);
}

TEST(FloorVortex, ShowsItsStateAndStopsItsSwirlWhenSwitchedOff) {
    LevelHarness level(Text("#######\n#a.A..#\n#..B..#\n#######\n"));
    FloorVortex& vortex = At<FloorVortex>(level, 3, 1);
    const ColorScheme& scheme = *LevelColorScheme(level.Scene());
    auto* visual = vortex.GetEntity().GetComponentInChildren<engine::SpriteRenderer>();
    EXPECT_EQ(visual->GetColor(), scheme.vortex);
    ASSERT_NE(vortex.padAnimation.Get(), nullptr);
    EXPECT_TRUE(vortex.padAnimation->Playing());
    vortex.Switch(false);
    EXPECT_EQ(visual->GetColor(), scheme.switchOff);
    EXPECT_FALSE(vortex.padAnimation->Playing());
}

// The clone effect is followed through its stages: the copy exists but has no size, the original
// dissolves, the copy gets its full size, and both bodies then return to their usual material.
TEST(FloorCloner, LeavesTheBlockAndDissolvesInACopyOnThePairedCloner) {
    LevelHarness level(Text("#######\n#n.C..#\n#.....#\n#..D..#\n#######\n"));
    Block& block = level.RequireBlockAt(1, 1);
    FloorCloner& cloner = At<FloorCloner>(level, 3, 1);
    const ColorScheme& scheme = *LevelColorScheme(level.Scene());
    EXPECT_EQ(cloner.GetComponent<engine::SpriteRenderer>()->GetColor(), scheme.vortex);
    level.Flick(block, 1, 0);
    // Stops at the start of the effect. RunUntilIdle would run past the frames that are checked
    // below.
    ASSERT_TRUE(level.engine.RunUntil([&] { return cloner.Cloning(); }, 600));
    // The copy already occupies its square when cloning begins, although its zero scale keeps it
    // from being seen.
    Block& copy = level.RequireBlockAt(3, 3);
    EXPECT_EQ(copy.GetEntity().LocalScale().x, 0.0f);
    engine::SpriteRenderer& body = *block.BlockBody();
    ASSERT_NE(body.GetMaterial(), nullptr);
    EXPECT_EQ(body.GetMaterial()->shader, "dissolve");
    EXPECT_NE(body.GetMaterial(), copy.BlockBody()->GetMaterial());  // each its own
    // Starts below zero so that a first amount of 0 still passes the strict comparison.
    float last = -1;
    // The amount is read before the frame is advanced, so the eleventh reading comes ten frames
    // after the effect was caught and must be the full 1.0. The eleventh advance then brings the
    // copy to full size.
    for (int frame = 0; frame < 11; ++frame) {  // the block dissolves away
        const float amount = body.GetMaterial()->GetFloat("_Amount");
        EXPECT_GT(amount, last);
        last = amount;
        EXPECT_TRUE(level.Moves().Busy());
        level.RunFrames(1);
    }
    EXPECT_NEAR(last, 1.0f, 1e-5f);
    EXPECT_EQ(copy.GetEntity().LocalScale().x, 1.0f);
    ASSERT_TRUE(level.RunUntilIdle());
    // The move is already over here, so these frames only let the effect play out. A null material
    // is the normal state of a body.
    level.RunFrames(12);  // both dissolve back in and get their own materials back
    EXPECT_EQ(body.GetMaterial(), nullptr);
    EXPECT_EQ(copy.BlockBody()->GetMaterial(), nullptr);
    EXPECT_EQ(level.SquareOf(block), (Square{3, 1}));
    EXPECT_EQ(level.Moves().MoveCount(), 1);
    // The copy keeps the moves the block had left, and plays as a block of its own.
    EXPECT_EQ(copy.GetComponent<DraggableBlockLimitedCount>()->Count, 1);
    level.Flick(copy, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(copy), (Square{5, 3}));
    EXPECT_EQ(level.SquareOf(block), (Square{3, 1}));
    // The count runs from 2 to 1 with the flick onto the cloner, is copied as 1, and reaches 0
    // with the copy's own flick.
    EXPECT_EQ(copy.GetComponent<DraggableBlockLimitedCount>()->Count, 0);
}

// A bot moves after the player's block has stopped, so the first flick both lets it fall from {3,
// 1} to the cloner at {3, 3} and creates the copy at {3, 5}.
TEST(FloorCloner, ACopiedBotShowsItsOrderAtOnceAndJoinsTheNextRound) {
    // The bot falls onto the cloner; its copy appears on the paired cloner below the wall.
    LevelHarness level(
        Text("########\n#a.R...#\n#......#\n#..C...#\n########\n#..D...#\n"
             "#......#\n########\n"));
    Bot& bot = At<Bot>(level, 3, 1);
    EXPECT_EQ(bot.OrderIndicator->Picture(), "");  // a single bot shows no order
    level.Flick(1, 1, 1, 0);                       // a meets the bot: one square
    ASSERT_TRUE(level.RunUntilIdle());
    ASSERT_EQ(level.SquareOf(*bot.GetBlock()), (Square{3, 3}));
    Bot& copy = At<Bot>(level, 3, 5);
    EXPECT_EQ(bot.OrderIndicator->Picture(), "bot-order-1");
    EXPECT_EQ(copy.OrderIndicator->Picture(), "bot-order-2");

    // It did not move in the round that made it; from the next round on it moves, after
    // the original (which is blocked by the wall below the cloner).
    MoveLog log;
    // Watching starts after the first round, so the log holds the second round alone.
    log.Watch(level);
    level.Flick(2, 1, -1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(*copy.GetBlock()), (Square{3, 6}));
    EXPECT_EQ(level.SquareOf(*bot.GetBlock()), (Square{3, 3}));
    // A stop is logged under the square its movement started from: the copy stops at {3, 6} but is
    // listed as 3,5. The blocked original leaves no entry at all.
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"start 2,1", "stop 2,1", "start 3,5", "stop 3,5"}));
    // Two flicks give two moves; the bots' own movements add none.
    EXPECT_EQ(level.Moves().MoveCount(), 2);
    EXPECT_EQ(level.Scene().FindObjectOfType<BotManager>()->Bots().size(), 2u);
}

}  // namespace
}  // namespace glissade::testing
