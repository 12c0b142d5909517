/*
 * Checks how a flicked block merges into a resting one of the opposite polarity. Most tests lay
 * out a one-column board, flick the top block down, run until the turn is idle and then look at
 * the blocks that remain. The block that was hit is the one that survives: it keeps its square and
 * takes over the mover's directions and arrows, so references to it stay usable after the merge
 * while references to the mover do not. The last test leaves play aside and checks the errors for
 * wrong uses of polarity in a level file.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "content/ContentError.h"
#include "core/DragConstrainer.h"
#include "gadgets/BlockPainter.h"
#include "gadgets/MergeableBlock.h"
#include "input/DraggableBlock.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// A, S, d and P are positive; B, C and u are negative. The allow lists differ so that a union of
// two of them can be told from either one alone.
constexpr const char* kLegend =
    "A = { block = \"draggable\", allow = [\"up\", \"down\"], polarity = \"+\" }\n"
    "B = { block = \"draggable\", allow = [\"left\", \"right\"], polarity = \"-\" }\n"
    "C = { block = \"draggable\", allow = [\"up\", \"down\", \"left\"], polarity = \"-\" }\n"
    "S = { block = \"draggable\", polarity = \"+\" }\n"
    "d = { block = \"draggable\", allow = [\"down\"], polarity = \"+\" }\n"
    "u = { block = \"draggable\", allow = [\"up\"], polarity = \"-\" }\n"
    "P = { block = \"draggable\", painter = true, polarity = \"+\" }\n"
    "s = { pad = \"stop\" }\n"
    "x = { pad = \"target\" }\n";

// All three gadgets are enabled for every map, whether it uses them or not; only the legend is cut
// down to fit.
std::string Text(std::string_view map) {
    return LevelText(map, UsedLegend(map, kLegend),
                     "\"BlockMergeable\", \"BlockPainter\", \"FloorStop\"");
}

// A one-column board: the map's rows, top first, between walls.
std::string Column(std::string_view squares) {
    // The first character lands on row 1, below the top wall. "A.B." puts A on (1, 1) and B on (1,
    // 3), with (1, 4) open beneath it.
    std::string map = "###\n";
    for (char c : squares)
        map += fmt::format("#{}#\n", c);
    return map + "###\n";
}

// Up, up-left, left, down-left, down, down-right, right, up-right.
using Directions = std::array<bool, 8>;
constexpr Directions kUpDownLeftRight{true, false, true, false, true, false, true, false};

// The flags are in the block's own frame, not the screen's, so on a turned block index 0 is
// wherever its own top points.
Directions Allowed(const Block& block) {
    return block.GetComponent<DragConstrainer>()->GetAllowedAngleList();
}

// Children already marked for destruction can still be in the list and are passed over. Sorting
// makes the result independent of child order, but duplicates stay, so an arrow transferred twice
// would show up as a repeated name.
std::vector<std::string> ArrowNames(const Block& block) {
    std::vector<std::string> names;
    for (const auto& child : block.GetEntity().Children()) {
        if (!child->IsMarkedForDestruction() &&
            child->Name().starts_with(DraggableBlock::BlockArrowPrefix)) {
            names.push_back(
                child->Name().substr(std::string(DraggableBlock::BlockArrowPrefix).size()));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The predicate is given a Block pointer.
std::size_t Count(LevelHarness& level, auto predicate) {
    const auto blocks = level.Scene().FindObjectsOfType<Block>();
    return static_cast<std::size_t>(std::count_if(blocks.begin(), blocks.end(), predicate));
}

TEST(MergeableBlock, MergesOnlyHeadOnIntoARestingBlockOfTheOtherPolarity) {
    struct Case {
        const char* name;
        const char* column;  // the mover on top, flicked down
        bool merges;
        int survivorRow;     // merged: the surviving block; else where the mover stops
        Directions allowed;  // of the surviving block
        std::vector<std::string> arrows;
    };
    // In "A.B." the mover slides from row 1 to row 2, meets B on row 3 and is absorbed there; B is
    // not pushed onto the free row 4. With C, up and down are common to both blocks, so the union
    // is three directions and three arrows, not five. In "A.sB" the pad on row 3 stops A before it
    // can run into B on row 4, and standing next to the opposite polarity is not enough to merge.
    const Case cases[] = {
        {"opposite polarities: the union of directions, four arrows",
         "A.B.",
         true,
         3,
         kUpDownLeftRight,
         {"Down", "Left", "Right", "Up"}},
        {"adjacent: merges with no travel before the contact",
         "AB..",
         true,
         2,
         kUpDownLeftRight,
         {"Down", "Left", "Right", "Up"}},
        {"an arrow the hit block already has stays its own",
         "A.C.",
         true,
         3,
         {true, false, true, false, true, false, false, false},
         {"Down", "Left", "Up"}},
        {"the same polarity: an ordinary collision",
         "A.S.",
         false,
         2,
         {true, false, false, false, true, false, false, false},
         {"Down", "Up"}},
        {"caught by a stop pad next to the other polarity: stops on the pad",
         "A.sB",
         false,
         3,
         {true, false, false, false, true, false, false, false},
         {"Down", "Up"}},
    };
    for (const Case& c : cases) {
        LevelHarness level(Text(Column(c.column)));
        // Read before the flick because the glide changes the sorting order. Where a merge is
        // expected this is the block about to be hit; in the other cases the square is still
        // empty, hence the null check, and the order goes unused.
        const Block* hit = level.BlockAt(1, c.survivorRow);
        const int bodyOrder = hit ? hit->BlockBody()->SortingOrder() : 0;
        level.Flick(1, 1, 0, 1);
        ASSERT_TRUE(level.RunUntilIdle()) << c.name;
        level.RunFrames(2);
        EXPECT_EQ(level.Moves().MoveCount(), 1) << c.name;
        const std::size_t blocks = level.Scene().FindObjectsOfType<Block>().size();
        const std::size_t mergeable = level.Scene().FindObjectsOfType<MergeableBlock>().size();
        EXPECT_EQ(blocks, c.merges ? 1u : 2u) << c.name;
        // The survivor has lost its MergeableBlock as well, which is why it cannot merge a second
        // time.
        EXPECT_EQ(mergeable, c.merges ? 0u : 2u) << c.name;
        Block& survivor = level.RequireBlockAt(1, c.survivorRow);
        EXPECT_EQ(Allowed(survivor), c.allowed) << c.name;
        EXPECT_EQ(ArrowNames(survivor), c.arrows) << c.name;
        if (c.merges) {
            // The lift above the gliding block must be undone by the end of the merge.
            EXPECT_EQ(survivor.BlockBody()->SortingOrder(), bodyOrder) << c.name;
            EXPECT_EQ(survivor.GetEntity().FindChild("Polarity Badge"), nullptr) << c.name;
            EXPECT_EQ(survivor.GetEntity().LocalScale().x, 1.0f) << c.name;
        }
    }
}

// The mover allows down and the turned block allows its own up, which is left on screen. Joining
// the lists by name would give up and down; joining them by screen direction gives the lower block
// its own up and left.
TEST(MergeableBlock, TheUnionIsTakenByWorldDirection) {
    // The lower block is turned a quarter anticlockwise: its own "up" points left on screen.
    LevelHarness level(Text(Column("du..")));
    Block& lower = level.RequireBlockAt(1, 2);
    lower.GetEntity().SetLocalRotation(90);
    level.Flick(1, 1, 0, 1);
    ASSERT_TRUE(level.RunUntilIdle());
    level.RunFrames(2);
    // Down on screen is the turned block's own left.
    EXPECT_EQ(Allowed(lower), (Directions{true, false, true, false, false, false, false, false}));
    engine::Entity* arrow = lower.GetEntity().FindChild("Block-Arrow-Down");
    ASSERT_NE(arrow, nullptr);
    // Adding a full turn before the remainder brings 360 and -360 alike to 0. The parent is turned
    // by 90, so the arrow must be turned back within it to stand at 0 on screen.
    EXPECT_NEAR(std::fmod(arrow->Rotation() + 360.0f, 360.0f), 0.0f, 0.01f)
        << "the transferred arrow still points down on screen";
}

TEST(MergeableBlock, TheMergedBlockDoesNotMergeAgain) {
    LevelHarness level(Text(Column("A.B..S")));
    level.Flick(1, 1, 0, 1);
    ASSERT_TRUE(level.RunUntilIdle());
    // S climbs from row 6 and stops on row 4, under the merged block on row 3. That block began as
    // the negative B, so if it had kept its polarity the two would have become one.
    level.Flick(1, 6, 0, -1);  // the "+" block into the merged one
    ASSERT_TRUE(level.RunUntilIdle());
    level.RunFrames(2);
    EXPECT_EQ(level.Scene().FindObjectsOfType<Block>().size(), 2u);
    EXPECT_NE(level.BlockAt(1, 3), nullptr);
    EXPECT_NE(level.BlockAt(1, 4), nullptr);
    EXPECT_EQ(level.Moves().MoveCount(), 2);
}

// P starts on row 1, passes onto the target on row 2 and merges into B on row 3. Trail blocks are
// therefore due on rows 1 and 2, with the merged block as the only other one.
TEST(MergeableBlock, AMergeablePainterLeavesATrailBlockOnTheSquareItMergedFrom) {
    // The square it merged from is a target: that trail block solves the level at once.
    LevelHarness level(Text(Column("PxB.")));
    level.Flick(1, 1, 0, 1);
    ASSERT_TRUE(level.RunUntilIdle());
    level.RunFrames(2);
    std::vector<int> rows;
    for (Block* block : level.Scene().FindObjectsOfType<Block>()) {
        if (BlockPainter::IsTrailBlock(*block))
            rows.push_back(level.SquareOf(*block).row);
    }
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int>{1, 2}));
    EXPECT_EQ(Count(level, [](Block* b) { return !BlockPainter::IsTrailBlock(*b); }), 1u);
    EXPECT_TRUE(level.Moves().IsLevelComplete());
    EXPECT_EQ(level.Moves().MoveCount(), 1);
}

TEST(MergeableBlock, TheGlideTakesAThirdOfASecondAndKeepsTheTurnBusy) {
    LevelHarness level(Text(Column("AB..")));
    Block& mover = level.RequireBlockAt(1, 1);
    const float from = mover.GetEntity().Position().y;
    const float to = level.RequireBlockAt(1, 2).GetEntity().Position().y;
    level.Flick(1, 1, 0, 1);
    // The contact comes within a few steps; the glide then runs for 0.3 s of game time.
    for (int i = 0; i < 10; ++i)
        level.Step();
    // Both blocks exist until the glide ends. This has to hold before the mover is read below,
    // since it is gone once the merge is complete.
    ASSERT_EQ(level.Scene().FindObjectsOfType<Block>().size(), 2u);
    EXPECT_TRUE(level.Moves().Busy());
    // y grows upwards while rows count downwards, so the glide to row 2 lowers it.
    const float y = mover.GetEntity().Position().y;
    EXPECT_LT(y, from - 0.2f) << "under way";
    EXPECT_GT(y, to + 0.1f) << "not there yet";
    EXPECT_LT(mover.BlockBody()->SortingOrder(),
              level.RequireBlockAt(1, 2).BlockBody()->SortingOrder())
        << "the block below is lifted over the one gliding in from above";
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.Moves().MoveCount(), 1);
}

TEST(MergeableBlock, LevelFileFaultsNameTheFileLineAndColumn) {
    auto text = [](std::string_view gadgets, std::string_view legend) {
        return LevelText("####\n#a.#\n####\n", legend, gadgets);
    };
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {text("", "a = { block = \"draggable\", polarity = \"+\" }\n"),
         "bad.toml:12:39: a block with a polarity needs \"BlockMergeable\" in 'gadgets'"},
        {text("\"BlockMergeable\"", "a = { block = \"draggable\", polarity = \"plus\" }\n"),
         "bad.toml:12:39: 'polarity' must be \"+\" or \"-\""},
        {text("\"BlockMergeable\"", "a = { pad = \"target\", polarity = \"-\" }\n"),
         "bad.toml:12:34: 'polarity' is for blocks the player flicks; legend 'a' places none"},
        {text("\"BlockMergeable\", \"BlockBot\"",
              "a = { block = \"bot\", heading = 0, polarity = \"-\" }\n"),
         "bad.toml:12:46: 'polarity' is for blocks the player flicks; legend 'a' places a bot"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(RefusedWith(c.text, c.expected));
    // The counterpart to the refusals: with the gadget enabled and a draggable block, "-" is
    // accepted and reaches the parsed block as its Negative mark.
    const LevelData level =
        ParseLevel(text("\"BlockMergeable\"", "a = { block = \"draggable\", polarity = \"-\" }\n"),
                   "good.toml", 6, LevelUse::RuleBoard);
    EXPECT_EQ(level.blocks.at(0).marks, model::BlockState::Negative);
}

}  // namespace
}  // namespace glissade::testing
