/*
 * Blocks are flicked across small text-drawn levels to check pads that turn a block, how far it
 * turns, and what the turn does to its move, its allowed directions and the space it holds. A pad
 * acts on a block that comes to rest on it after moving, and the stopping kind also brings a
 * passing block to rest. The turn is part of the move, so the move manager stays busy until it
 * ends and the automatic movers get their turn once, afterwards. The tests flick, run until idle
 * and compare, or stop when the turn begins and step through its frames.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "core/GridHelper.h"
#include "flow/SceneManager.h"
#include "gadgets/FloorRotate.h"
#include "input/DraggableBlock.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// Positive amounts turn a block anticlockwise on screen and negative ones clockwise. The letter t
// puts the block on the pad from the start, which tests leaving a pad rather than reaching it.
constexpr const char* kLegend =
    "a = { block = \"draggable\" }\n"
    "u = { block = \"draggable\", allow = [\"up\"] }\n"
    "r = { pad = \"rotate\", rotate = 90 }\n"
    "c = { pad = \"rotate\", rotate = -45 }\n"
    "s = { pad = \"rotate\", rotate = 90, stopping = true }\n"
    "o = { pad = \"rotate\", rotate = 0 }\n"
    "t = { block = \"draggable\", pad = \"rotate\", rotate = 90 }\n";

std::string Text(std::string_view map) {
    return LevelText(map, UsedLegend(map, kLegend),
                     "\"FloorRotateStopping\", \"FloorRotateNonStopping\"");
}

// Brings a rotation into the range from 0 up to 360 so that it can be compared with one number.
// fmod keeps the sign of its input, so -45 stays -45 and needs 360 added to give 315, while 450
// gives 90 directly.
float Degrees(const Block& block) {
    float d = std::fmod(block.GetEntity().LocalRotation(), 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// Throws when the square has no pad, because the ASSERT macros of GoogleTest need a function that
// returns void and this one returns a reference.
FloorRotate& PadAt(LevelHarness& level, int column, int row) {
    auto* pad =
        GridHelper::OccupiedBy<FloorRotate>(level.Scene(), level.level.CentreOf({column, row}));
    if (!pad)
        throw std::runtime_error("no rotation pad there");
    return *pad;
}

// Counts the calls of a stand-in automatic mover: whether the bots got their turn.
struct AITurns {
    int calls = 0;
    // The callback keeps a pointer to this object, so the object must stay in place for as long as
    // moves can finish. Register it before the flick whose turn is to be counted.
    void Register(ItemMoveManager& moves) {
        moves.MoveFinishedSubscribe([this] { ++calls; });
    }
};

// The table separates three things: where the block stops, whether it turns, and whether the move
// ends exactly once. Switching a pad off removes the turn but not the stop of the stopping kind.
TEST(FloorRotate, TurnsOnlyABlockThatComesToRestOnItsSquare) {
    struct Case {
        const char* name;
        const char* map;
        Square from;
        int dx, dy;
        bool switchOff;
        Square expected;
        float degrees;
    };
    // The last two cases show that a crossed pad adds nothing. Crossing the -45 pad and resting on
    // the 90 one gives 90, not 45, and crossing one 90 pad before being caught by another gives
    // 90, not 180.
    const Case cases[] = {
        {"resting against the wall beyond",
         "######\n#a..r#\n######\n",
         {1, 1},
         1,
         0,
         false,
         {4, 1},
         90},
        {"clockwise amounts", "######\n#a..c#\n######\n", {1, 1}, 1, 0, false, {4, 1}, 315},
        {"passing over the non-stopping kind",
         "######\n#ar..#\n######\n",
         {1, 1},
         1,
         0,
         false,
         {4, 1},
         0},
        {"caught by the stopping kind",
         "#######\n#a.s..#\n#######\n",
         {1, 1},
         1,
         0,
         false,
         {3, 1},
         90},
        {"switched off", "######\n#a..r#\n######\n", {1, 1}, 1, 0, true, {4, 1}, 0},
        {"switched-off stopping kind still stops",
         "#######\n#a.s..#\n#######\n",
         {1, 1},
         1,
         0,
         true,
         {3, 1},
         0},
        {"leaving it for another square",
         "######\n#t...#\n######\n",
         {1, 1},
         1,
         0,
         false,
         {4, 1},
         0},
        {"the last pad crossed finishes the move",
         "#######\n#ac..r#\n#######\n",
         {1, 1},
         1,
         0,
         false,
         {5, 1},
         90},
        {"crossed, then caught by a stop beyond",
         "#######\n#ar.s.#\n#######\n",
         {1, 1},
         1,
         0,
         false,
         {4, 1},
         90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness level(Text(c.map));
        AITurns turns;
        turns.Register(level.Moves());
        // Switches off all the pads of the level, so a case cannot mix pads that are on and off.
        if (c.switchOff) {
            for (FloorRotate* pad : level.Scene().FindObjectsOfType<FloorRotate>())
                pad->Switch(false);
        }
        Block& block = level.RequireBlockAt(c.from.column, c.from.row);
        level.Flick(block, c.dx, c.dy);
        ASSERT_TRUE(level.RunUntilIdle());
        EXPECT_EQ(level.SquareOf(block), c.expected);
        EXPECT_NEAR(Degrees(block), c.degrees, 0.01f);
        EXPECT_EQ(block.GetEntity().LocalScale().x, 1.0f);
        EXPECT_EQ(level.Moves().MoveCount(), 1);
        // One call even when several pads were crossed: a second would give the bots an extra
        // turn, and none would leave them without one.
        EXPECT_EQ(turns.calls, 1);
    }
}

// The block starts on the pad and has the wall directly to its left, so it ends on a pad without
// having moved. Being at rest there must not count as coming to rest.
TEST(FloorRotate, ABlockOnAPadFlickedIntoAnAdjacentWallIsNotTurnedAgain) {
    LevelHarness level(Text("####\n#t.#\n####\n"));
    AITurns turns;
    turns.Register(level.Moves());
    Block& block = level.RequireBlockAt(1, 1);
    level.Flick(block, -1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(Degrees(block), 0);
    // A flick that is blocked at once still counts as a move, although it gives the bots no turn.
    EXPECT_EQ(level.Moves().MoveCount(), 1);
    EXPECT_EQ(turns.calls, 0);  // nothing moved: no bots' turn
}

// A pad with amount 0 still plays the whole turn, so scale, picture and timing can be checked
// without any change of angle.
TEST(FloorRotate, TheTurnTakesSixStepsWithTheBodyUprightThenEndsTheMove) {
    LevelHarness level(Text("######\n#a..o#\n######\n"));
    FloorRotate& pad = PadAt(level, 4, 1);
    const ColorScheme& scheme = *LevelColorScheme(level.Scene());
    EXPECT_EQ(pad.GetEntity().GetComponentInChildren<engine::SpriteRenderer>()->GetColor(),
              scheme.rotateAntiClockwise);  // a zero amount shows the anticlockwise colour
    Block& block = level.RequireBlockAt(1, 1);
    level.Flick(block, 1, 0);
    ASSERT_TRUE(level.engine.RunUntil([&] { return pad.Rotating(); }, 600));
    // The scale falls evenly to 1/√2 at step 3 and climbs back the same way. Each step changes it
    // by (1 - 0.7071) / 3, about 0.098, so step 1 is 0.902 and step 2 is 0.805.
    const float expectedScales[] = {1, 0.902f, 0.805f, 0.707f, 0.805f, 0.902f};
    engine::SpriteRenderer& body = *block.BlockBody();
    // Each pass checks first and advances afterwards, so f is the number of frames since the turn
    // was caught. After the sixth advance the turn must be over.
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        EXPECT_NEAR(block.GetEntity().LocalScale().x, expectedScales[f], 0.001f);
        EXPECT_EQ(body.Picture(), "block-turn-" + std::to_string(f));
        // The body keeps its full size on screen while the block shrinks, so its own scale has to
        // make up for the block's, about 1.414 at step 3.
        EXPECT_NEAR(body.GetEntity().LossyScale().x, 1.0f, 0.001f);
        EXPECT_TRUE(level.Moves().Busy());
        level.RunFrames(1);
    }
    EXPECT_FALSE(pad.Rotating());
    EXPECT_EQ(body.Picture(), "block");
    EXPECT_EQ(block.GetEntity().LocalScale().x, 1.0f);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.Moves().MoveCount(), 1);
}

TEST(FloorRotate, TurnsTheAllowedDirectionsAndArrowsWithTheBlock) {
    LevelHarness level(Text("#######\n#.....#\n#....u#\n#....r#\n#######\n"));
    Block& block = level.RequireBlockAt(5, 2);
    // Flick is not held back by the allowed directions: this block allows only up, yet it moves
    // down. The limit is therefore tested further on through the drag handlers.
    level.Flick(block, 0, 1);  // down onto the pad, against the wall
    ASSERT_TRUE(level.RunUntilIdle());
    ASSERT_NEAR(Degrees(block), 90, 0.01f);
    // The arrow keeps its name when the block turns, so it is looked up by its original direction.
    engine::Entity* arrow = block.GetEntity().FindChild("Block-Arrow-Up");
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->Rotation(), 90, 0.01f);  // the up arrow now points left
    // The one allowed direction now points left on screen: an upward drag does nothing.
    auto* draggable = block.GetComponent<DraggableBlock>();
    draggable->OnDragStart();
    // Drag offsets have y growing upward, while map rows grow downward. The small sideways part
    // leaves up as the clear main direction.
    draggable->OnDragEnd({0.1f, 2.0f, 0});
    EXPECT_FALSE(level.Moves().Busy());
    draggable->OnDragStart();
    draggable->OnDragEnd({-2.0f, 0.1f, 0});
    EXPECT_TRUE(level.Moves().Busy());
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(block), (Square{1, 3}));
    // The body stays upright on screen.
    EXPECT_NEAR(std::fmod(block.BlockBody()->GetEntity().Rotation() + 360.0f, 360.0f), 0, 0.01f);
}

// A block turned by an odd multiple of 45 degrees still holds only its own square: its solid
// box and its warning area stay upright, so they never reach into the squares around it.
TEST(FloorRotate, ABlockTurnedByHalfAQuarterStillHoldsOnlyItsOwnSquare) {
    for (int degrees : {45, 135, -45}) {
        SCOPED_TRACE(degrees);
        // The legend is built for each angle because the amount is part of its text. Doubled
        // braces come out of fmt as single ones.
        const std::string legend = fmt::format(
            "a = {{ block = \"draggable\" }}\nb = {{ block = \"draggable\" }}\n"
            "s = {{ pad = \"rotate\", rotate = {}, stopping = true }}\n"
            "z = {{ pad = \"zapper\" }}\n",
            degrees);
        const auto text = [&](std::string_view map) {
            return LevelText(map, UsedLegend(map, legend),
                             "\"FloorRotateStopping\", \"BlockZapper\"");
        };
        // The maps below all keep the block at {1, 1} and the pad at {4, 1}, as this helper
        // expects. It uses EXPECT because it returns a value, so a failure here does not end the
        // test. For -45 the expected angle is 315.
        const auto turnOnThePad = [degrees](LevelHarness& level) -> Block& {
            Block& block = level.RequireBlockAt(1, 1);
            level.Flick(block, 1, 0);
            EXPECT_TRUE(level.RunUntilIdle());
            EXPECT_EQ(level.SquareOf(block), (Square{4, 1}));
            EXPECT_NEAR(Degrees(block), std::fmod(degrees + 360.0f, 360.0f), 0.01f);
            return block;
        };
        {
            // A full-square box turned by 45 degrees would reach about 0.707 of a square from its
            // centre instead of 0.5, and so would stick out into row 2 and stop the other block at
            // the pad's column.
            SCOPED_TRACE("a block sliding along the next row passes it");
            LevelHarness level(text("########\n#a..s..#\n#b.....#\n########\n"));
            turnOnThePad(level);
            Block& other = level.RequireBlockAt(1, 2);
            level.Flick(other, 1, 0);
            ASSERT_TRUE(level.RunUntilIdle());
            EXPECT_EQ(level.SquareOf(other), (Square{6, 2}));
        }
        {
            // A turned box would overlap the wall on the right and could hold the block in place
            // instead of letting it slide down to {4, 3}.
            SCOPED_TRACE("flicked away from the wall it rests against");
            LevelHarness level(text("######\n#a..s#\n#....#\n#....#\n######\n"));
            Block& block = turnOnThePad(level);
            level.Flick(block, 0, 1);
            ASSERT_TRUE(level.RunUntilIdle());
            EXPECT_EQ(level.SquareOf(block), (Square{4, 3}));
        }
        {
            SCOPED_TRACE("flicked away from a zapper beside it");
            LevelHarness level(text("#######\n#a..sz#\n#######\n"));
            Block& block = turnOnThePad(level);
            // The handle tells whether the block still exists. The plain reference cannot, and
            // must not be used before the handle has been checked.
            engine::Handle<Block> handle = engine::HandleTo(&block);
            level.Flick(block, -1, 0);
            ASSERT_TRUE(level.RunUntilIdle());
            // One more frame, so that a removal that takes effect just after the move would still
            // be noticed.
            level.RunFrames(1);
            ASSERT_TRUE(handle);
            EXPECT_EQ(level.SquareOf(block), (Square{1, 1}));
        }
        {
            SCOPED_TRACE("its warning area still slows it a square ahead, diagonals too");
            LevelHarness level(text("########\n#a..s..#\n#......#\n#......#\n########\n"));
            Block& block = turnOnThePad(level);
            level.Flick(block, 1, 1);
            ASSERT_TRUE(level.RunUntilIdle());
            EXPECT_EQ(level.SquareOf(block), (Square{6, 3}));
            // Compared without a tolerance: the block must end exactly on the centre of the
            // square, not just inside it.
            EXPECT_EQ(block.GetEntity().Position().XY(), level.level.CentreOf({6, 3}).XY());
        }
    }
}

TEST(FloorRotate, SwitchingShowsTheStateAndStopsThePadAnimation) {
    LevelHarness level(Text("######\n#a..r#\n######\n"));
    FloorRotate& pad = PadAt(level, 4, 1);
    const ColorScheme& scheme = *LevelColorScheme(level.Scene());
    auto* visual = pad.GetEntity().GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(pad.padAnimation.Get(), nullptr);
    EXPECT_EQ(visual->GetColor(), scheme.rotateClockwise);  // positive amounts
    // Lets the animation turn away from zero first; otherwise the later check that switching off
    // resets the rotation would pass without proving anything.
    level.RunFrames(3);
    EXPECT_TRUE(pad.padAnimation->Playing());
    EXPECT_NE(pad.padAnimation->GetEntity().LocalRotation(), 0.0f);
    pad.Switch(false);
    EXPECT_EQ(visual->GetColor(), scheme.switchOff);
    EXPECT_FALSE(pad.padAnimation->Playing());
    EXPECT_EQ(pad.padAnimation->GetEntity().LocalRotation(), 0.0f);
    pad.Switch(true);
    EXPECT_EQ(visual->GetColor(), scheme.rotateClockwise);
    EXPECT_TRUE(pad.padAnimation->Playing());
}

}  // namespace
}  // namespace glissade::testing
