/*
 * Plays blocks by pointer drags, or by calling DraggableBlock's handlers directly, and checks the
 * moves, colours, drag arrow and move limit that follow. A drag's direction is snapped to one the
 * block may take, and the block then slides until something stops it, so results are given as
 * squares rather than distances. Tests that start a turn run the level until idle before reading
 * where a block ended, since Moves is busy in between.
 */
#include <gtest/gtest.h>

#include "flow/SceneManager.h"
#include "input/DragTouchListener.h"
#include "input/DraggableBlock.h"
#include "input/DraggableBlockDragArrow.h"
#include "input/DraggableBlockLimitedCount.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/Pointer.h"

namespace glissade::testing {
namespace {

engine::Vec2 CentreOf(const Block& block) {
    return block.GetEntity().Position().XY();
}

TEST(DraggableBlock, AFlickMovesTheBlockAlongTheSnappedDirection) {
    LevelHarness level(LevelText("#######\n#a....#\n#.....#\n#######\n"));
    Block& block = level.RequireBlockAt(1, 1);
    Pointer pointer(level.engine);
    // Mostly right, a little down: snaps to right.
    pointer.Drag(CentreOf(block), CentreOf(block) + engine::Vec2{1.2f, -0.4f});
    ASSERT_TRUE(level.RunUntilIdle());
    // The 1.2 unit drag gives just the direction; the block slides four squares to the wall.
    EXPECT_EQ(level.SquareOf(block), (Square{5, 1}));
    EXPECT_EQ(block.BlockBody()->GetColor(), LevelColorScheme(level.Scene())->block);
}

TEST(DraggableBlock, ABlockTurnedAQuarterMovesAlongItsOwnAxes) {
    LevelHarness level(LevelText("#######\n#.....#\n#....a#\n#######\n",
                                 "a = { block = \"draggable\", allow = [\"up\"] }"));
    Block& block = level.RequireBlockAt(5, 2);
    // Arrows mark the directions a block may take, so this one has an arrow for up and none for
    // right.
    ASSERT_NE(block.GetEntity().FindChild("Block-Arrow-Up"), nullptr);
    EXPECT_EQ(block.GetEntity().FindChild("Block-Arrow-Right"), nullptr);
    block.GetEntity().SetLocalRotation(90);  // its own up now points left on screen
    Pointer pointer(level.engine);
    pointer.Drag(CentreOf(block),
                 CentreOf(block) + engine::Vec2{0, 1});  // up on screen: not allowed
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(block), (Square{5, 2}));
    // A refused drag is not counted as a move.
    EXPECT_EQ(level.Moves().MoveCount(), 0);
    pointer.Drag(CentreOf(block), CentreOf(block) + engine::Vec2{-1, 0});
    ASSERT_TRUE(level.RunUntilIdle());
    // A quarter turn carries the block's own up, (0, 1), to (-1, 0) on screen, so the left drag is
    // allowed and takes it from column 5 to column 1.
    EXPECT_EQ(level.SquareOf(block), (Square{1, 2}));
}

TEST(DraggableBlock, ADragReleasedWhileBusyStartsNothingAndRestoresTheColour) {
    LevelHarness level(LevelText("#######\n#a....#\n#b....#\n#######\n",
                                 "a = { block = \"draggable\" }\nb = { block = \"draggable\" }"));
    Block& a = level.RequireBlockAt(1, 1);
    Block& b = level.RequireBlockAt(1, 2);
    const ColorScheme& scheme = *LevelColorScheme(level.Scene());
    Pointer pointer(level.engine);
    // The press comes before the other block's flick, so b is already selected when the turn
    // begins and the release falls within it.
    pointer.Press(CentreOf(b));
    EXPECT_EQ(b.BlockBody()->GetColor(), scheme.blockSelected);
    level.Flick(a, 1, 0);  // a turn is running now
    pointer.MoveTo(CentreOf(b) + engine::Vec2{1, 0});
    pointer.Release();
    EXPECT_EQ(b.BlockBody()->GetColor(), scheme.block);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(b), (Square{1, 2}));
    // The one move counted is a's.
    EXPECT_EQ(level.Moves().MoveCount(), 1);
}

TEST(DraggableBlock, OnlyADragLongerThanTheMinimumStartsAMove) {
    LevelHarness level(LevelText("#######\n#a....#\n#######\n"));
    Block& block = level.RequireBlockAt(1, 1);
    auto& draggable = *block.GetComponent<DraggableBlock>();
    const float minimum = level.assets.interactionSettings->minimumDragDistance;
    // The handlers are called directly so that the displacement is exactly the minimum, with no
    // rounding from pointer positions.
    draggable.OnDragStart();
    draggable.OnDragEnd({minimum, 0, 0});
    // The limit is exclusive: a drag of exactly the minimum starts nothing.
    EXPECT_FALSE(level.Moves().Busy());
    draggable.OnDragStart();
    draggable.OnDragEnd({minimum + 0.01f, 0, 0});
    EXPECT_TRUE(level.Moves().Busy());
}

TEST(DraggableBlock, TheDragArrowHidesWhenShortAndFadesAwayInFifteenFrames) {
    LevelHarness level(LevelText("#######\n#a....#\n#######\n"));
    Block& block = level.RequireBlockAt(1, 1);
    auto& draggable = *block.GetComponent<DraggableBlock>();
    draggable.OnDragStart();
    DraggableBlockDragArrow* arrow = draggable.DragArrow();
    ASSERT_NE(arrow, nullptr);
    // The handle turns false once the entity is destroyed, which the raw arrow pointer could not
    // show.
    engine::Handle<engine::Entity> arrowEntity = engine::HandleTo(&arrow->GetEntity());
    draggable.OnDragMove({0.1f, 0, 0});
    EXPECT_FLOAT_EQ(arrow->Length(), 0.08f);
    EXPECT_FALSE(arrow->Shown());
    draggable.OnDragMove({0.2f, 0.05f, 0});
    // The length is 0.8 of the drag along the snapped direction: 0.2 * 0.8 = 0.16. The full drag,
    // about 0.206 long, would give 0.165.
    EXPECT_FLOAT_EQ(arrow->Length(), 0.16f);
    EXPECT_TRUE(arrow->Shown());
    EXPECT_NEAR(arrow->GetEntity().Rotation(), 0, 1e-4);
    draggable.OnDragMove({0, -0.5f, 0});
    EXPECT_NEAR(arrow->GetEntity().Rotation(), 270, 1e-3);
    draggable.OnDragMove({-0.5f, 0.6f, 0});  // nearer up than left
    EXPECT_NEAR(arrow->GetEntity().Rotation(), 90, 1e-3);
    // Released outside a frame tick, so its first fade step (fully opaque) runs at once.
    draggable.OnDragEnd({0.05f, 0, 0});  // hidden arrow, no move: it still fades and goes
    // The fade falls by 1/15 a step. The first step left alpha at 1, so 14 more leave 1 - 14/15 =
    // 1/15, and the next frame removes the arrow.
    level.RunFrames(14);
    ASSERT_TRUE(arrowEntity);
    EXPECT_NEAR(
        arrowEntity->FindChild("Head")->GetComponent<engine::SpriteRenderer>()->GetColor().a,
        1.0f / 15, 1e-5);
    level.RunFrames(1);
    EXPECT_FALSE(arrowEntity);
}

TEST(LimitedCount, CountsMovesThatGoSomewhereAndStopsDraggingAtZero) {
    LevelHarness level(LevelText("######\n#a...#\n#....#\n######\n",
                                 "a = { block = \"draggable\", count = 2 }", "\"BlockLimited\""));
    Block& block = level.RequireBlockAt(1, 1);
    auto& limited = *block.GetComponent<DraggableBlockLimitedCount>();
    auto digit = [&] {
        return block.GetEntity()
            .FindChild("Count Plate")
            ->FindChild("Count Digit")
            ->GetComponent<engine::SpriteRenderer>()
            ->Picture();
    };
    EXPECT_EQ(digit(), "digit-2");
    Pointer pointer(level.engine);
    pointer.Drag(CentreOf(block), CentreOf(block) + engine::Vec2{-1, 0});  // into the wall
    ASSERT_TRUE(level.RunUntilIdle());
    // A push that leaves the block where it was does not use up the count.
    EXPECT_EQ(limited.Count, 2);
    pointer.Drag(CentreOf(block), CentreOf(block) + engine::Vec2{1, 0});
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(limited.Count, 1);
    EXPECT_EQ(digit(), "digit-1");
    pointer.Drag(CentreOf(block), CentreOf(block) + engine::Vec2{0, -1});
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(limited.Count, 0);
    EXPECT_EQ(digit(), "digit-0");
    level.RunFrames(1);
    EXPECT_EQ(block.GetComponent<DragTouchListener>(), nullptr);
    const Square before = level.SquareOf(block);
    // The block is at (4, 2) with free squares to its left, so it is the spent count, not a wall,
    // that keeps it there.
    pointer.Drag(CentreOf(block), CentreOf(block) + engine::Vec2{-1, 0});
    // A fixed run of frames gives a move that was wrongly started time to show itself.
    level.RunFrames(60);
    EXPECT_EQ(level.SquareOf(block), before);
    // The push into the wall is counted here although it left Count alone: that push and the two
    // slides make 3, and the last drag adds nothing.
    EXPECT_EQ(level.Moves().MoveCount(), 3);
}

TEST(LimitedCount, TheDigitStaysUprightWhenTheBlockTurns) {
    LevelHarness level(LevelText("####\n#a.#\n####\n", "a = { block = \"draggable\", count = 3 }",
                                 "\"BlockLimited\""));
    Block& block = level.RequireBlockAt(1, 1);
    block.GetEntity().SetLocalRotation(-90);
    // The rotation is set directly on the entity, so the test sends the notice itself before
    // checking that the digit has turned back upright.
    block.NotifyBlockRotated();
    const engine::Entity* digit =
        block.GetEntity().FindChild("Count Plate")->FindChild("Count Digit");
    EXPECT_NEAR(digit->Rotation(), 0, 1e-4);
}

}  // namespace
}  // namespace glissade::testing
