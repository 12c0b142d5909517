/*
 * Builds small levels from text maps and looks at the sprites hung on their blocks as named child
 * entities. Each test writes a map and a legend, lets LevelHarness build the level, then fetches
 * blocks by column and row and compares picture names, colours, draw order and offsets. Expected
 * colours are read from the level's own SceneManager, so the tests hold for whichever scheme the
 * level uses.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Entity.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/SceneManager.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// A missing child gives null instead of a failure, so a test can assert that a mark is absent.
// Callers that expect one must check before dereferencing.
const engine::SpriteRenderer* Child(const Block& block, const std::string& name) {
    const engine::Entity* child = block.GetEntity().FindChild(name);
    return child ? child->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// Exact float equality, alpha included: a mark has to carry the scheme's colour unchanged, and
// even a slight tint or fade fails.
bool SameColour(engine::Color a, engine::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A bot shows which way it turns by the shape of its mark, and a bot that never turns
// shows no turn at all.
TEST(BlockLooks, ABotsTurnMarkFollowsTheSignOfItsTurn) {
    // Columns count from 0 with the wall, so L, R and N stand at 1, 3 and 5 of row 1, the columns
    // listed in the table below.
    constexpr const char* kMap = "#######\n#L.R.N#\n#######\n";
    constexpr const char* kLegend =
        "L = { block = \"bot\", heading = 0, turn = 90 }\n"
        "R = { block = \"bot\", heading = 0, turn = -45 }\n"
        "N = { block = \"bot\", heading = 0 }\n";
    LevelHarness level(LevelText(kMap, kLegend, "\"BlockBot\""));
    const ColorScheme& scheme = level.Scene().FindObjectOfType<SceneManager>()->ColorScheme();
    const struct {
        int column;
        const char* picture;
    } bots[] = {{1, "bot-turn-anticlockwise"}, {3, "bot-turn-clockwise"}, {5, nullptr}};
    for (const auto& b : bots) {
        SCOPED_TRACE(b.column);
        const Block& bot = level.RequireBlockAt(b.column, 1);
        const engine::SpriteRenderer* turn = Child(bot, "Turn Indicator");
        // A null picture stands for the bot without a turn: the child itself must be absent, not
        // merely blank.
        if (!b.picture) {
            EXPECT_EQ(turn, nullptr);
        } else {
            ASSERT_NE(turn, nullptr);
            EXPECT_EQ(turn->Picture(), b.picture);
            EXPECT_TRUE(SameColour(turn->GetColor(), scheme.blockArrow));
        }
        const engine::SpriteRenderer* heading = Child(bot, "Top Panel");
        ASSERT_NE(heading, nullptr);
        EXPECT_TRUE(SameColour(heading->GetColor(), scheme.blockArrow));
    }
}

// The drop in the arrows' colour over an outline in the count's contrasting colour: the
// two colours every scheme keeps apart from each other and from the block.
TEST(BlockLooks, APaintersDropIsOutlinedAndMovesAsideForABadge) {
    constexpr const char* kMap = "#######\n#p.q.r#\n#######\n";
    constexpr const char* kLegend =
        "p = { block = \"draggable\", painter = true }\n"
        "q = { block = \"draggable\", painter = true, count = 2 }\n"
        "r = { block = \"draggable\", painter = true, polarity = \"+\" }\n";
    LevelHarness level(
        LevelText(kMap, kLegend, "\"BlockPainter\", \"BlockLimited\", \"BlockMergeable\""));
    const ColorScheme& scheme = level.Scene().FindObjectOfType<SceneManager>()->ColorScheme();
    for (int column : {1, 3, 5}) {
        SCOPED_TRACE(column);
        const Block& painter = level.RequireBlockAt(column, 1);
        const engine::SpriteRenderer* drop = Child(painter, "Painter Mark");
        const engine::SpriteRenderer* rim = Child(painter, "Painter Mark Rim");
        ASSERT_NE(drop, nullptr);
        ASSERT_NE(rim, nullptr);
        EXPECT_EQ(drop->Picture(), "painter-mark");
        EXPECT_EQ(rim->Picture(), "painter-mark-rim");
        EXPECT_TRUE(SameColour(drop->GetColor(), scheme.blockArrow));
        EXPECT_TRUE(SameColour(rim->GetColor(), scheme.blockNumberForeground));
        EXPECT_GT(drop->SortingOrder(), rim->SortingOrder());
        // Relative to the block, so the same limits serve all three columns.
        const engine::Vec3 at = drop->GetEntity().LocalPosition();
        if (column == 1) {
            EXPECT_EQ(at.x, 0);  // alone in the middle
            EXPECT_EQ(at.y, 0);
        } else {
            EXPECT_GT(at.x, 0.1f);  // the plate or badge has the middle
            EXPECT_GT(at.y, 0.1f);
        }
    }
}

}  // namespace
}  // namespace glissade::testing
