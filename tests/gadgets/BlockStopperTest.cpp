/*
 * Plays small text-map levels to pin down where a stop pad ends a slide. Each slide test builds a
 * level, flicks a block, waits until the level is idle and only then compares the block's square
 * and the move count. Squares are {column, row}, counted from zero at the map's top left corner
 * with the walls included, and a positive dy in a flick leads down the map.
 */
#include <gtest/gtest.h>

#include "core/GridHelper.h"
#include "flow/SceneManager.h"
#include "gadgets/BlockStopper.h"
#include "gadgets/FloorStop.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

constexpr const char* kLegend =
    "a = { block = \"draggable\" }\nb = { block = \"draggable\" }\n"
    "s = { pad = \"stop\" }\nt = { block = \"draggable\", pad = \"stop\" }";

std::string Text(std::string_view map) {
    return LevelText(map, UsedLegend(map, kLegend), "\"FloorStop\"");
}

TEST(BlockStopper, EndsASlideOnTheCentreOfItsSquareOnlyWhenThePathCrossesIt) {
    struct Case {
        const char* name;
        const char* map;
        Square from;
        int dx, dy;
        Square expected;
    };
    // The two diagonal maps differ by one column. From (1,1) the path runs through (2,2) to (3,3),
    // so a pad on (3,2) only meets it at a corner and the block goes on to the wall, while a pad
    // on (2,2) catches it.
    const Case cases[] = {
        {"a stop pad in a long row",
         "###########\n#a..s.....#\n###########\n",
         {1, 1},
         1,
         0,
         {4, 1}},
        {"the first square ahead", "#######\n#as...#\n#######\n", {1, 1}, 1, 0, {2, 1}},
        {"leaving the pad it rests on", "#######\n#..t..#\n#######\n", {3, 1}, 1, 0, {5, 1}},
        {"leaving it the other way", "#######\n#..t..#\n#######\n", {3, 1}, -1, 0, {1, 1}},
        {"a diagonal path past its corner",
         "######\n#a...#\n#..s.#\n#....#\n######\n",
         {1, 1},
         1,
         1,
         {3, 3}},
        {"a diagonal path through it",
         "######\n#a...#\n#.s..#\n#....#\n######\n",
         {1, 1},
         1,
         1,
         {2, 2}},
        {"a block already resting on it",
         "#########\n#a...t..#\n#########\n",
         {1, 1},
         1,
         0,
         {4, 1}},
        {"two pads in a row: the first catches",
         "########\n#a.s.s.#\n########\n",
         {1, 1},
         1,
         0,
         {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness level(Text(c.map));
        Block& block = level.RequireBlockAt(c.from.column, c.from.row);
        level.Flick(block, c.dx, c.dy);
        ASSERT_TRUE(level.RunUntilIdle());
        EXPECT_EQ(level.SquareOf(block), c.expected);
        const engine::Vec3 local = block.GetEntity().LocalPosition();
        // Exact equality, without a tolerance, shows that no remainder of the slide is left in the
        // position.
        EXPECT_EQ(local.x, std::round(local.x));  // snapped onto the square
        EXPECT_EQ(local.y, std::round(local.y));
        EXPECT_EQ(level.Moves().MoveCount(), 1);
    }
}

// Resting on the pad must not hold a block: the second flick carries it from column 4 to column 7,
// the last one before the wall, and counts as a move of its own.
TEST(BlockStopper, ACaughtBlockCanBeFlickedOnAgain) {
    LevelHarness level(Text("#########\n#a..s...#\n#########\n"));
    Block& block = level.RequireBlockAt(1, 1);
    level.Flick(block, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    ASSERT_EQ(level.SquareOf(block), (Square{4, 1}));
    level.Flick(block, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(block), (Square{7, 1}));
    level.Flick(block, -1, 0);  // back over the pad from the other side: caught again
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(block), (Square{4, 1}));
    EXPECT_EQ(level.Moves().MoveCount(), 3);
}

TEST(FloorStop, TakesTheSchemesStopColour) {
    LevelHarness level(Text("#####\n#a.s#\n#####\n"));
    // The pad is looked up by the centre of its square, and the null check has to come before the
    // component lookups that dereference it.
    auto* pad = GridHelper::OccupiedBy<FloorStop>(level.Scene(), level.level.CentreOf({3, 1}));
    ASSERT_NE(pad, nullptr);
    EXPECT_NE(pad->GetComponent<BlockStopper>(), nullptr);
    EXPECT_EQ(pad->GetComponent<engine::SpriteRenderer>()->GetColor(),
              LevelColorScheme(level.Scene())->stop);
}

}  // namespace
}  // namespace glissade::testing
