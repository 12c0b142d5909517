/*
 * Plays small text-map levels in which a painter block leaves flat trail blocks on the squares it
 * slides off, and checks what those blocks do to the pads and blocks around them. A test builds
 * its level text from a map, the legend entries that map uses and an optional circuit drawn on the
 * same grid, then flicks blocks and runs the harness until nothing moves. Only then does it read
 * the trail, the targets, the switches and the move count, because the trail grows while the
 * painter is moving. The last test leaves play aside and checks how the loader accepts or refuses
 * the painter mark.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ContentError.h"
#include "core/GridHelper.h"
#include "gadgets/BlockPainter.h"
#include "gadgets/FloorSwitch.h"
#include "gadgets/FloorTarget.h"
#include "gadgets/Goal.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// One symbol per line, shared by the maps that go through Text. The two vortices name each other
// as pair, so a map that uses V needs W as well.
constexpr const char* kLegend =
    "P = { block = \"draggable\", painter = true }\n"
    "D = { block = \"draggable\", painter = true, allow = [\"down-right\", \"up-left\"] }\n"
    "a = { block = \"draggable\" }\n"
    "x = { pad = \"target\" }\n"
    "s = { pad = \"switch\" }\n"
    "V = { pad = \"vortex\", pair = \"W\" }\n"
    "W = { pad = \"vortex\", pair = \"V\" }\n";

// Every level made by Text lists all of these, whether or not its map uses them. The loader
// refuses a painter block when "BlockPainter" is absent, as the last test shows.
constexpr const char* kGadgets =
    "\"BlockPainter\", \"BlockDiagonal\", \"FloorVortex\", \"FloorSwitch\"";

// Gives the level text for a map, with the circuit added only when one is passed. A circuit has as
// many rows and columns as its map, and a plus marks a square with wire.
std::string Text(std::string_view map, std::string_view circuit = "") {
    std::string text = LevelText(map, UsedLegend(map, kLegend), kGadgets);
    if (!circuit.empty()) {
        const std::string legend = "[legend]";
        // The circuit goes in ahead of the legend heading because in TOML a key written after a
        // table heading belongs to that table. If the heading were not found, insert would throw
        // std::out_of_range.
        text.insert(text.find(legend), fmt::format("circuit = \"\"\"\n{}\"\"\"\n", circuit));
    }
    return text;
}

// Trail blocks are Block objects like the others, so a search by type returns both kinds and
// IsTrailBlock has to separate them.
std::vector<Block*> TrailBlocks(LevelHarness& level) {
    std::vector<Block*> trail;
    for (Block* block : level.Scene().FindObjectsOfType<Block>()) {
        if (BlockPainter::IsTrailBlock(*block))
            trail.push_back(block);
    }
    return trail;
}

// The squares of every trail block, a square once for each block on it, in order.
std::vector<std::pair<int, int>> TrailSquares(LevelHarness& level) {
    std::vector<std::pair<int, int>> squares;
    for (Block* block : TrailBlocks(level)) {
        const Square s = level.SquareOf(*block);
        squares.emplace_back(s.column, s.row);
    }
    // Sorting makes the result independent of the order in which the scene returns its blocks.
    // Pairs compare by column first and then by row, so expected lists must be written that way:
    // {2, 1} comes before {4, 3}. Duplicates stay, since a square painted twice has to show twice.
    std::sort(squares.begin(), squares.end());
    return squares;
}

// The square a block starts from and the direction of its push. Squares count from the top left
// corner with the wall included, so the P in "#P" on the second row is at {1, 1}, and a positive
// dy goes down the map.
struct Flick {
    int column, row, dx, dy;
};

// Each case lists the squares left, never the one the painter rests on. In the vortex case the
// painter leaves columns 1 and 2 of row 1, enters V at {3, 1}, comes out of W at {3, 3}, paints
// columns 4 to 6 of row 3 and rests on {7, 3}. In the last case the way out paints 1 to 4 and the
// way back paints 5 to 2, so columns 2, 3 and 4 appear twice.
TEST(BlockPainter, LaysOneTrailBlockOnEverySquareItSlidesOff) {
    struct Case {
        const char* name;
        const char* map;
        std::vector<Flick> flicks;
        std::vector<std::pair<int, int>> trail;
    };
    const Case cases[] = {
        {"five squares to the right: the start and the four crossed, not the last",
         "########\n"
         "#P.....#\n"
         "########\n",
         {{1, 1, 1, 0}},
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
        {"a diagonal slide of three",
         "######\n"
         "#D...#\n"
         "#....#\n"
         "#....#\n"
         "#....#\n"
         "######\n",
         {{1, 1, 1, 1}},
         {{1, 1}, {2, 2}, {3, 3}}},
        {"less than one square",
         "####\n"
         "#P##\n"
         "####\n",
         {{1, 1, 1, 0}},
         {}},
        {"through a vortex pair and on: neither vortex square is painted",
         "#########\n"
         "#P.V....#\n"
         "#.......#\n"
         "#..W....#\n"
         "#########\n",
         {{1, 1, 1, 0}},
         {{1, 1}, {2, 1}, {4, 3}, {5, 3}, {6, 3}}},
        {"a later move over the same squares paints them again",
         "#######\n"
         "#P....#\n"
         "#######\n",
         {{1, 1, 1, 0}, {5, 1, -1, 0}},
         {{1, 1}, {2, 1}, {2, 1}, {3, 1}, {3, 1}, {4, 1}, {4, 1}, {5, 1}}},
    };
    for (const Case& c : cases) {
        // A new level for each case, so no trail carries over. Flicks within one case share the
        // level, which is what lets the two-way case build up its double trail.
        LevelHarness level(Text(c.map));
        for (const Flick& f : c.flicks) {
            level.Flick(f.column, f.row, f.dx, f.dy);
            ASSERT_TRUE(level.RunUntilIdle()) << c.name;
        }
        EXPECT_EQ(TrailSquares(level), c.trail) << c.name;
    }
}

TEST(BlockPainter, TrailBlocksLieFlatSoBlocksSlideOverThemAndBotsSeeNoObstacle) {
    LevelHarness level(
        Text("#######\n"
             "#P....#\n"
             "#a....#\n"
             "#######\n"));
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    // The painter's start square holds a trail block, yet nothing stands there.
    EXPECT_EQ(level.BlockAt(1, 1), nullptr);
    // Asks the same question by world position instead of by square. CentreOf does the conversion,
    // so both lookups concern the same place.
    EXPECT_FALSE(GridHelper::Occupied(level.Scene(), level.level.CentreOf({1, 1})));
    // The plain block starts at {1, 2} and goes up one square. It could not move at all if the
    // trail block on {1, 1} counted as an obstacle.
    level.Flick(1, 2, 0, -1);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_NE(level.BlockAt(1, 1), nullptr) << "the block slides onto the painted square";
}

// The painter starts on the pad itself, so its first trail block lands there. The pad must go on
// serving the blocks that arrive later, as if its square were free.
TEST(BlockPainter, ATrailBlockNeverTakesAStopPadOrClonerSquare) {
    const std::string legend =
        "a = { block = \"draggable\" }\n"
        "Q = { block = \"draggable\", painter = true, pad = \"stop\" }\n"
        "C = { block = \"draggable\", painter = true, pad = \"cloner\", pair = \"K\" }\n"
        "K = { pad = \"cloner\", pair = \"C\" }\n";
    const auto text = [&](std::string_view map) {
        return LevelText(map, UsedLegend(map, legend),
                         "\"BlockPainter\", \"FloorStop\", \"FloorCloner\"");
    };
    {
        SCOPED_TRACE("a painted stop pad still catches a block");
        LevelHarness level(text("#######\n#a.Q..#\n#######\n"));
        level.Flick(3, 1, 1, 0);
        ASSERT_TRUE(level.RunUntilIdle());
        ASSERT_EQ(TrailSquares(level), (std::vector<std::pair<int, int>>{{3, 1}, {4, 1}}));
        // The reference is taken before the flick because the block's square changes with the
        // move. The painter rests at column 5, so a block that missed the stop pad would run on to
        // column 4 and not stop at 3.
        Block& block = level.RequireBlockAt(1, 1);
        level.Flick(block, 1, 0);
        ASSERT_TRUE(level.RunUntilIdle());
        EXPECT_EQ(level.SquareOf(block), (Square{3, 1}));
    }
    {
        SCOPED_TRACE("a painted cloner still receives the copy");
        LevelHarness level(text("########\n#C.....#\n#a..K..#\n########\n"));
        level.Flick(1, 1, 1, 0);
        ASSERT_TRUE(level.RunUntilIdle());
        ASSERT_FALSE(TrailSquares(level).empty());
        // The cloner square must have no standing block here, or finding one there at the end
        // would not prove that a copy was made.
        ASSERT_EQ(level.BlockAt(1, 1), nullptr);
        // The block slides from {1, 2} onto K at {4, 2}, and the copy appears on the paired square
        // {1, 1}, where the trail lies.
        level.Flick(1, 2, 1, 0);
        ASSERT_TRUE(level.RunUntilIdle());
        EXPECT_NE(level.BlockAt(4, 2), nullptr);
        EXPECT_NE(level.BlockAt(1, 1), nullptr) << "the copy on the painted cloner";
    }
}

TEST(BlockPainter, ATrailBlockOnATargetCoversIt) {
    // The target in the middle of the slide, and on the last square painted before the
    // painter comes to rest.
    for (const char* row : {"#P.x..#", "#P..x.#"}) {
        LevelHarness level(Text(fmt::format("#######\n{}\n#######\n", row)));
        level.Flick(1, 1, 1, 0);
        ASSERT_TRUE(level.RunUntilIdle());
        level.RunFrames(2);
        FloorTarget& target = *level.Scene().FindObjectOfType<FloorTarget>();
        ASSERT_NE(target.activatingBlock.Get(), nullptr) << row;
        EXPECT_TRUE(BlockPainter::IsTrailBlock(*target.activatingBlock)) << row;
        // The count belongs to the trail block lying on the target. The painter has passed over
        // the target and rests on {5, 1}, so its own count must be back at 0.
        EXPECT_EQ(target.activatingBlock->OverTargetCount(), 1) << row;
        EXPECT_EQ(level.RequireBlockAt(5, 1).OverTargetCount(), 0) << row;
        EXPECT_TRUE(level.Moves().IsLevelComplete()) << row;
    }
}

// The wire runs from the switch at {5, 3} left to column 3 and up to the target at {3, 1}, so the
// target is off until the switch is pressed. The trail block is already recorded as the activating
// block but adds nothing to its count.
TEST(BlockPainter, ATrailBlockOnASwitchedOffTargetCountsOnceTheTargetIsSwitchedOn) {
    LevelHarness level(
        Text("#######\n"
             "#P.x..#\n"
             "#.....#\n"
             "#a...s#\n"
             "#######\n",
             ".......\n"
             "...+...\n"
             "...+...\n"
             "...+++.\n"
             ".......\n"));
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    FloorTarget& target = At<FloorTarget>(level, 3, 1);
    ASSERT_NE(target.activatingBlock.Get(), nullptr);
    EXPECT_EQ(target.activatingBlock->OverTargetCount(), 0);
    EXPECT_FALSE(level.Moves().IsLevelComplete());

    level.Flick(1, 3, 1, 0);  // onto the switch
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_TRUE(target.switchedOn);
    // No block has arrived on the target since the painting. Switching it on has to count the
    // block that already lies there.
    EXPECT_EQ(target.activatingBlock->OverTargetCount(), 1);
    EXPECT_TRUE(level.Moves().IsLevelComplete());
}

// The wire goes from the switch at {3, 1} to the left, then down column 1 to the target at {1, 3}.
// The painter crosses the switch and rests at {5, 1}, so only its trail can be pressing it.
TEST(BlockPainter, ATrailBlockOnASwitchKeepsItPressed) {
    LevelHarness level(
        Text("#######\n"
             "#P.s..#\n"
             "#.....#\n"
             "#x....#\n"
             "#######\n",
             ".......\n"
             ".+++...\n"
             ".+.....\n"
             ".+.....\n"
             ".......\n"));
    FloorSwitch& floorSwitch = At<FloorSwitch>(level, 3, 1);
    FloorTarget& target = At<FloorTarget>(level, 1, 3);
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    ASSERT_TRUE(floorSwitch.Pressed());
    EXPECT_TRUE(BlockPainter::IsTrailBlock(*floorSwitch.activatingBlock));
    EXPECT_TRUE(target.switchedOn);
    // The painter goes on its way; the trail holds the switch down.
    level.Flick(5, 1, 0, 1);
    ASSERT_TRUE(level.RunUntilIdle());
    // The painter travels left along row 3 and rests on the target at {1, 3}. It never paints its
    // last square, so it covers the target itself while the trail keeps the wire live.
    level.Flick(5, 3, -1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_TRUE(floorSwitch.Pressed());
    EXPECT_TRUE(target.switchedOn);
    EXPECT_TRUE(level.Moves().IsLevelComplete());
}

TEST(BlockPainter, ABlockThatRestsOnATrailHeldSwitchAndLeavesDoesNotReleaseIt) {
    LevelHarness level(
        Text("#######\n"
             "#P.s..#\n"
             "#.....#\n"
             "#..a..#\n"
             "#######\n",
             ".......\n"
             "...+...\n"
             ".......\n"
             ".......\n"
             ".......\n"));
    FloorSwitch& floorSwitch = At<FloorSwitch>(level, 3, 1);
    level.Flick(1, 1, 1, 0);  // paints the switch
    ASSERT_TRUE(level.RunUntilIdle());
    level.Flick(3, 3, 0, -1);  // over the trail, to rest on the switch
    ASSERT_TRUE(level.RunUntilIdle());
    // Either the trail block or the resting block may be the activating one at this point, so only
    // its square is checked. After the block leaves it must be the trail block.
    ASSERT_EQ(level.SquareOf(*floorSwitch.activatingBlock), (Square{3, 1}));
    level.Flick(3, 1, 0, 1);  // and away again
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_TRUE(floorSwitch.Pressed());
    EXPECT_TRUE(BlockPainter::IsTrailBlock(*floorSwitch.activatingBlock));
}

TEST(BlockPainter, AMoveThatASwitchEndsStillCountsTheTrailItLaid) {
    // The painter comes to rest on the switch, whose handler ends the move at once; the
    // target it painted on the way counts for that very move.
    LevelHarness level(
        Text("######\n"
             "#P.xs#\n"
             "######\n",
             "......\n"
             "....+.\n"
             "......\n"));
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_TRUE(level.Moves().IsLevelComplete());
    EXPECT_EQ(level.Moves().MoveCount(), 1);
}

TEST(BlockPainter, TheTrailLaidAsThePainterComesToRestCountsForThatMove) {
    // The painter crosses the switch and stops just beyond it: the switch's handler ends the
    // move at once, and the trail laid on the switch as the painter stops must still wake
    // the wire, and its target, for that move's goal.
    LevelHarness level(
        Text("########\n"
             "#P.x.s.#\n"
             "########\n",
             "........\n"
             "...+++..\n"
             "........\n"));
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    // The painter stands on {6, 1}, one square past the switch, so it is the trail block on {5, 1}
    // that holds the switch down.
    EXPECT_TRUE(At<FloorSwitch>(level, 5, 1).Pressed());
    EXPECT_TRUE(At<FloorTarget>(level, 3, 1).Activated());
    EXPECT_TRUE(level.Moves().IsLevelComplete());
    EXPECT_EQ(level.Moves().MoveCount(), 1);
}

TEST(BlockPainter, ManuallyPlacedTrailBlocksSkipVorticesAndRegisterWithPads) {
    LevelHarness level(
        Text("########\n"
             "#P.x.VW#\n"
             "########\n"));
    // The component is called directly and no block moves. The first call aims at the vortex V on
    // {5, 1} and must lay nothing; the second aims at the target on {3, 1}.
    BlockPainter& painter = *level.RequireBlockAt(1, 1).GetComponent<BlockPainter>();
    painter.ManuallyPlaceTrailBlock(level.level.CentreOf({5, 1}));
    painter.ManuallyPlaceTrailBlock(level.level.CentreOf({3, 1}));
    level.RunFrames(2);
    EXPECT_EQ(TrailSquares(level), (std::vector<std::pair<int, int>>{{3, 1}}));
    EXPECT_TRUE(At<FloorTarget>(level, 3, 1).Activated());
}

TEST(BlockPainter, LevelFileFaultsNameTheFileLineAndColumn) {
    auto text = [](std::string_view gadgets, std::string_view legend) {
        return LevelText("####\n#P.#\n####\n", legend, gadgets);
    };
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {text("", "P = { block = \"draggable\", painter = true }\n"),
         "bad.toml:12:38: a painter block needs \"BlockPainter\" in 'gadgets'"},
        {text("\"BlockPainter\"", "P = { block = \"draggable\", painter = \"yes\" }\n"),
         "bad.toml:12:38: 'painter' must be true or false"},
        {text("\"BlockPainter\"", "P = { pad = \"target\", painter = true }\n"),
         "bad.toml:12:33: 'painter' is for blocks; legend 'P' places none"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(RefusedWith(c.text, c.expected));
    // The first text again, now with its gadget listed. It has to load, and the block must carry
    // the painter mark and no other.
    const LevelData level =
        ParseLevel(text("\"BlockPainter\"", "P = { block = \"draggable\", painter = true }\n"),
                   "good.toml", 6, LevelUse::RuleBoard);
    ASSERT_EQ(level.blocks.size(), 1u);
    EXPECT_EQ(level.blocks[0].marks, model::BlockState::Painter);
}

}  // namespace
}  // namespace glissade::testing
