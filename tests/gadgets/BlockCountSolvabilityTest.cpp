/*
 * Plays small boards to a chosen position, then asks BlockCountSolvability whether the scene can
 * still be solved and compares the answer with a table. A row holds its map, the flicks to play
 * first and the expected answer, and gets a harness of its own, so no position carries over to the
 * next row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gadgets/BlockCountSolvability.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// Lower-case c and upper-case Q have count = 1, a single move, so one flick is enough to spend
// them. P is the same painter as Q without the limit.
constexpr const char* kLegend =
    "a = { block = \"draggable\" }\n"
    "b = { block = \"draggable\" }\n"
    "c = { block = \"draggable\", count = 1 }\n"
    "P = { block = \"draggable\", painter = true }\n"
    "Q = { block = \"draggable\", painter = true, count = 1 }\n"
    "L = { block = \"bot\", heading = 90 }\n"
    "m = { block = \"draggable\", polarity = \"+\" }\n"
    "n = { block = \"draggable\", polarity = \"-\" }\n"
    "x = { pad = \"target\" }\n"
    "y = { pad = \"target\" }\n"
    "C = { pad = \"cloner\", pair = \"D\" }\n"
    "D = { pad = \"cloner\", pair = \"C\" }\n";

constexpr const char* kGadgets =
    "\"BlockLimited\", \"BlockPainter\", \"BlockBot\", \"BlockMergeable\", \"FloorCloner\"";

// The square the block stands on, then the direction. Squares count from the outer wall at 0, and
// rows grow downwards, so {1, 1, 0, 1} sends the block in the top left corner down.
struct Flick {
    int column, row, dx, dy;
};

struct Case {
    const char* name;
    const char* map;
    std::vector<Flick> flicks;  // played before the question
    bool solvable;
};

TEST(BlockCountSolvability, CountsTheBlocksThatCanStillCoverEachTarget) {
    // The rows weigh blocks against targets. After c spends its move going down, b alone is left
    // for x and y, one for two, so false. When Q slides from column 1 to 5 its trail covers x at
    // column 2, and b remains for y, so true.
    const Case cases[] = {
        {"a block for every target", "#######\n#a.b.x#\n#....y#\n#######\n", {}, true},
        {"more targets than blocks", "#######\n#a...x#\n#....y#\n#######\n", {}, false},
        {"no targets at all: nothing to prove", "#######\n#a....#\n#######\n", {}, true},
        {"a bot covers a target as well as any block",
         "#######\n#a...x#\n#L...y#\n#######\n",
         {},
         true},
        {"a merge is the player's choice: both blocks still count",
         "#######\n#m.n.x#\n#....y#\n#######\n",
         {},
         true},
        {"a cloner can add the block that is missing",
         "#######\n#a.C.x#\n#..D.y#\n#######\n",
         {},
         true},
        {"a painter's trail can cover any number of targets",
         "#######\n#P...x#\n#....y#\n#######\n",
         {},
         true},
        // The counted block's one move ends away from the targets: it never moves again.
        {"a block with no moves left off the targets counts for nothing",
         "#######\n#c.b.x#\n#....y#\n#######\n",
         {{1, 1, 0, 1}},
         false},
        {"a block with no moves left on a target holds it for good",
         "#######\n#c...x#\n#b...y#\n#######\n",
         {{1, 1, 1, 0}},
         true},
        // The painter's one move lays a trail over x and ends on the far wall, off y.
        {"a trail block on a target holds it; the spent painter counts for nothing",
         "#######\n#Qx...#\n#b...y#\n#######\n",
         {{1, 1, 1, 0}},
         true},
        {"a trail block off the targets counts for nothing",
         "#######\n#Q...x#\n#....y#\n#######\n",
         {{1, 1, 0, 1}},
         false},
    };
    const BlockCountSolvability test;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness level(LevelText(c.map, UsedLegend(c.map, kLegend), kGadgets));
        // One flick has to come to rest before the next, since a flick finds its block by the
        // square it stands on.
        for (const Flick& f : c.flicks) {
            level.Flick(f.column, f.row, f.dx, f.dy);
            ASSERT_TRUE(level.RunUntilIdle());
        }
        level.RunFrames(2);  // trail blocks register with their targets a frame later
        // An EXPECT, so that a wrong answer in one row still lets the later rows run; the trace
        // names the row.
        EXPECT_EQ(test.StillSolvable(level.Scene()), c.solvable);
    }
}

}  // namespace
}  // namespace glissade::testing
