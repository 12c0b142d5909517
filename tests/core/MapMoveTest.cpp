/*
 * Checks that a flick given by map column, row and one of eight directions survives translation
 * into other forms. Directions count anticlockwise in eighth turns from right, and map rows grow
 * downwards. The model's form swaps the square for a block number, while the recorded form counts
 * cells upwards and turns the direction into the block's own frame. Both conversions are checked
 * there and back.
 */
#include <gtest/gtest.h>

#include "core/model/MapMove.h"

namespace glissade::model {
namespace {

TEST(MapMove, StepsDownTheMapNameTheEightDirections) {
    const Step steps[kDirections] = {{1, 0},  {1, -1}, {0, -1}, {-1, -1},
                                     {-1, 0}, {-1, 1}, {0, 1},  {1, 1}};
    for (int d = 0; d < kDirections; ++d) {
        EXPECT_EQ(MapStep(d), steps[d]) << d;
        EXPECT_EQ(DirectionOfMapStep(steps[d]), d) << d;
    }
    // Pointing the right way is not enough: (2, 0) is due right and (-3, 3) lies on a diagonal,
    // yet neither is a unit step.
    for (const Step bad : {Step{0, 0}, Step{2, 0}, Step{1, -2}, Step{-3, 3}})
        EXPECT_FALSE(DirectionOfMapStep(bad)) << bad.dx << "," << bad.dy;
    EXPECT_EQ(FlickText({3, 2, 1}), "3,2,1,-1");
    EXPECT_EQ(FlickText({0, 5, 6}), "0,5,0,1");
}

TEST(MapMove, TheModelNamesTheBlockOnTheSquare) {
    Layout layout;
    layout.width = 5;
    layout.height = 4;
    Board board;
    board.blockCount = 2;
    board.blocks[0].square = static_cast<std::uint16_t>(layout.Square(1, 1));
    board.blocks[1].square = static_cast<std::uint16_t>(layout.Square(3, 2));
    const auto move = ToModelMove(layout, board, {3, 2, 4});
    ASSERT_TRUE(move);
    EXPECT_EQ(move->block, 1);
    EXPECT_EQ(move->direction, 4);
    EXPECT_FALSE(move->direct);
    EXPECT_EQ(ToMapMove(layout, board, *move), (MapMove{3, 2, 4}));
    EXPECT_FALSE(ToModelMove(layout, board, {2, 2, 0})) << "no block there";
    // Columns run from 0 to 4, so 5 is the first one past the edge.
    EXPECT_FALSE(ToModelMove(layout, board, {5, 0, 0})) << "off the map";
    EXPECT_FALSE(ToModelMove(layout, board, {-1, 1, 0})) << "off the map";
}

TEST(MapMove, TheRecordingHoldsTheCellAndTheBlocksOwnFrame) {
    struct Case {
        const char* what;
        MapMove move;
        int rotation;
        RecordedFrameMove recorded;
    };
    // With six rows, row 2 becomes cell 6 - 1 - 2 = 3. The eighth-turn case takes direction 0 - 1
    // round to 7, map step (1, 1), which is (1, -1) once y points up.
    const Case cases[] = {
        {"unturned, right: row 2 of six is cell 3", {3, 2, 0}, 0, {3, 3, {1, 0}}},
        {"unturned, down the map is down in the scene", {1, 0, 6}, 0, {1, 5, {0, -1}}},
        {"a quarter turn: up the map is its own right", {4, 3, 2}, 2, {4, 2, {1, 0}}},
        {"an eighth turn: right is its own down-right", {0, 5, 0}, 1, {0, 0, {1, -1}}},
        {"turned back round the wrap", {2, 2, 7}, 7, {2, 3, {1, 0}}},
    };
    constexpr int kHeight = 6;
    for (const Case& c : cases) {
        EXPECT_EQ(ToRecordedFrame(c.move, kHeight, c.rotation), c.recorded) << c.what;
        EXPECT_EQ(FromRecordedFrame(c.recorded, kHeight, c.rotation), c.move) << c.what;
    }
    for (int rotation = 0; rotation < kDirections; ++rotation) {
        for (int d = 0; d < kDirections; ++d) {
            const MapMove move{2, 1, d};
            EXPECT_EQ(
                FromRecordedFrame(ToRecordedFrame(move, kHeight, rotation), kHeight, rotation),
                move);
        }
    }
    EXPECT_FALSE(FromRecordedFrame({1, 1, {0, 0}}, kHeight, 0)) << "no direction";
}

}  // namespace
}  // namespace glissade::model
