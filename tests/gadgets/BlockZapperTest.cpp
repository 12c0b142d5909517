/*
 * Checks what happens to a block that touches a zapper: it leaves the scene, its move still counts
 * once, the bots get their turn, and a target under it no longer counts as covered. The tests
 * flick a block, run the level until it is idle and then look at the scene, the move manager and
 * the spark effect. Since a zapped block is destroyed, the tests follow it through a handle and
 * not through the reference they flicked.
 */
#include <gtest/gtest.h>

#include "core/GridHelper.h"
#include "engine/render/ParticleSystem.h"
#include "flow/SceneManager.h"
#include "gadgets/BlockZapper.h"
#include "gadgets/FloorTarget.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

constexpr const char* kLegend =
    "a = { block = \"draggable\" }\nb = { block = \"draggable\" }\nz = { pad = \"zapper\" }";

std::string Text(std::string_view map) {
    return LevelText(map, UsedLegend(map, kLegend), "\"BlockZapper\"");
}

// Either end may be the larger one, as two colour channels come in no fixed order: 0.3 lies
// between 0.8 and 0.2 because min and max sort the ends first. The small margin absorbs rounding
// in the blend.
bool Between(float v, float a, float b) {
    return v >= std::min(a, b) - 1e-5f && v <= std::max(a, b) + 1e-5f;
}

// Counts the calls of a stand-in automatic mover, so a test can see whether the turn
// manager gave the bots their turn.
struct AITurns {
    int calls = 0;
    void Register(ItemMoveManager& moves) {
        // The callback keeps a pointer to this object, so the object must stay in place and alive
        // for as long as the manager can call it.
        moves.MoveFinishedSubscribe([this] { ++calls; });
    }
};

TEST(BlockZapper, DestroysABlockThatTouchesItAndEndsTheMoveAsOneThatMoved) {
    struct Case {
        const char* name;
        const char* map;
        int dx, dy;
    };
    // Contact is enough, without entering the zapper's square. In the second map the block goes
    // from (1,1) through (2,2) and passes the zapper on (3,2) at its side; in the third it
    // squeezes between zappers on (2,1) and (1,2), and the double contact must still give one move
    // and one turn.
    const Case cases[] = {
        {"flicked straight into it", "#######\n#a..z.#\n#######\n", 1, 0},
        {"grazed while moving diagonally", "######\n#a...#\n#..z.#\n#....#\n######\n", 1, 1},
        {"grazing two at once", "######\n#az..#\n#z...#\n#....#\n######\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness level(Text(c.map));
        AITurns turns;
        turns.Register(level.Moves());
        Block& block = level.RequireBlockAt(1, 1);
        // Taken while the block exists; the reference itself must not be used once the zapper has
        // destroyed it.
        engine::Handle<Block> handle = engine::HandleTo(&block);
        level.Flick(block, c.dx, c.dy);
        ASSERT_TRUE(level.RunUntilIdle());
        level.RunFrames(1);
        EXPECT_FALSE(handle);
        EXPECT_TRUE(level.Scene().FindObjectsOfType<Block>().empty());
        EXPECT_EQ(level.Moves().MoveCount(), 1);
        EXPECT_EQ(turns.calls, 1);  // the bots take their turn after a zapped block
        EXPECT_FALSE(level.Moves().Busy());
    }
}

// The goal is tested at the end of the frame, before the zapped block has left the scene:
// the target must already see it as gone.
TEST(BlockZapper, ABlockZappedOffTheOnlyTargetDoesNotSolveTheLevel) {
    // The two maps mirror each other, so the result can't depend on the side from which the block
    // meets the zapper on column 2.
    for (int dx : {1, -1}) {
        SCOPED_TRACE(dx);
        LevelHarness level(
            LevelText(dx > 0 ? "#####\n#xz.#\n#####\n" : "#####\n#.zx#\n#####\n",
                      "x = { block = \"draggable\", pad = \"target\" }\nz = { pad = \"zapper\" }",
                      "\"BlockZapper\""));
        Block& block = level.RequireBlockAt(dx > 0 ? 1 : 3, 1);
        // The block has to be registered on its target before the flick, or the test would pass
        // without ever having had a covered target to lose.
        level.RunFrames(2);
        ASSERT_EQ(block.OverTargetCount(), 1);
        engine::Handle<Block> handle = engine::HandleTo(&block);
        level.Flick(block, dx, 0);
        ASSERT_TRUE(level.RunUntilIdle());
        EXPECT_FALSE(handle);
        EXPECT_FALSE(level.Moves().IsLevelComplete());
        EXPECT_EQ(level.Moves().MoveCount(), 1);
        EXPECT_FALSE(At<FloorTarget>(level, dx > 0 ? 1 : 3, 1).Activated());
    }
}

TEST(BlockZapper, LeavesABurstOfSparksInTheSchemesColourRangeThatClearsItself) {
    LevelHarness level(Text("#######\n#a..z.#\n#######\n"));
    auto* zapper = GridHelper::OccupiedBy<BlockZapper>(level.Scene(), level.level.CentreOf({4, 1}));
    ASSERT_NE(zapper, nullptr);
    const ColorScheme& scheme = *LevelColorScheme(level.Scene());
    EXPECT_EQ(zapper->GetComponent<engine::SpriteRenderer>()->GetColor(), scheme.zapper);

    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    auto* effect = level.Scene().FindObjectOfType<engine::ParticleSystem>();
    ASSERT_NE(effect, nullptr);
    // Where the block was destroyed: on the zapper's edge, in its row.
    EXPECT_NEAR(effect->GetEntity().Position().y, zapper->GetEntity().Position().y, 0.01f);
    EXPECT_NEAR(effect->GetEntity().Position().x, zapper->GetEntity().Position().x, 1.0f);
    // The sparks are read after one further frame, so that they have had time to move away from
    // the effect's centre.
    level.RunFrames(1);
    const auto sparks = effect->Particles();
    ASSERT_FALSE(sparks.empty());
    bool spread = false;
    for (const engine::SpriteRenderer* spark : sparks) {
        const engine::Color c = spark->GetColor();
        EXPECT_TRUE(Between(c.r, scheme.UIHighlight.r, scheme.block.r));
        EXPECT_TRUE(Between(c.g, scheme.UIHighlight.g, scheme.block.g));
        EXPECT_TRUE(Between(c.b, scheme.UIHighlight.b, scheme.block.b));
        // One spark away from the centre is enough to set this; it then stays true for the rest of
        // the loop.
        spread |= (spark->GetEntity().Position() - effect->GetEntity().Position()).Length() > 0;
    }
    EXPECT_TRUE(spread);
    // The effect may be gone after these frames, so the scene is searched again and the old
    // pointer is not touched.
    level.RunFrames(60);
    EXPECT_EQ(level.Scene().FindObjectOfType<engine::ParticleSystem>(), nullptr);
}

TEST(BlockZapper, TheOtherBlocksPlayOnAfterAZap) {
    LevelHarness level(Text("#######\n#a..z.#\n#b....#\n#######\n"));
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    Block& b = level.RequireBlockAt(1, 2);
    level.Flick(b, 1, 0);  // along the row below: never touches the zapper
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(b), (Square{5, 2}));
    // The zapped block's move and this one both count.
    EXPECT_EQ(level.Moves().MoveCount(), 2);
}

}  // namespace
}  // namespace glissade::testing
