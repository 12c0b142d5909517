#include <gtest/gtest.h>

#include "core/AutomaticMover.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

TEST(ItemMoveManager, SecondsSinceResetRoundUp) {
    using Clock = ItemMoveManager::Clock;
    const Clock::time_point t0{};
    struct Case {
        std::chrono::milliseconds elapsed;
        int seconds;
    };
    // A started second counts in full: 400 ms gives 1 and 2100 ms gives 3, while exact values such
    // as 0 and 3000 ms stay as they are.
    for (const Case c :
         {Case{std::chrono::milliseconds(0), 0}, Case{std::chrono::milliseconds(400), 1},
          Case{std::chrono::milliseconds(2100), 3}, Case{std::chrono::milliseconds(3000), 3}}) {
        EXPECT_EQ(ItemMoveManager::SecondsBetween(t0, t0 + c.elapsed), c.seconds)
            << c.elapsed.count();
    }
}

TEST(ItemMoveManager, EveryMoveOfALevelWithoutBotsIsOneTurn) {
    LevelHarness level(LevelText("######\n#a...#\n#....#\n######\n"));
    Block& block = level.RequireBlockAt(1, 1);
    // The block slides until something stops it: (1, 1) to (4, 1), then (4, 2). The second (0, 1)
    // finds the wall at once and still counts as a turn. Then it goes to (1, 2) and back to (1,
    // 1). Here a positive second value leads down the rows of the text.
    const int directions[][2] = {{1, 0}, {0, 1}, {0, 1}, {-1, 0}, {0, -1}};
    for (int i = 0; i < 5; ++i) {
        level.Flick(block, directions[i][0], directions[i][1]);
        EXPECT_TRUE(level.Moves().Busy());
        ASSERT_TRUE(level.RunUntilIdle());
        EXPECT_EQ(level.Moves().MoveCount(), i + 1);
    }
    EXPECT_EQ(level.SquareOf(block), (Square{1, 1}));
    EXPECT_FALSE(level.Moves().IsLevelComplete());
}

// The round protocol: every mover but the last leads to one more MoveFinish of a bot, and
// the goal is tested before each further mover.
struct BotMarker : engine::ComponentBase<BotMarker>, AutomaticMover {};

TEST(ItemMoveManager, MoversRunInOrderEachAfterThePreviousOneEnded) {
    LevelHarness level(LevelText("#######\n#a....#\n#b....#\n#c....#\n#######\n",
                                 "a = { block = \"draggable\" }\nb = { block = \"draggable\" }\n"
                                 "c = { block = \"draggable\" }"));
    Block& player = level.RequireBlockAt(1, 1);
    Block& bot1 = level.RequireBlockAt(1, 2);
    Block& bot2 = level.RequireBlockAt(1, 3);
    bot1.GetEntity().AddComponent<BotMarker>();
    bot2.GetEntity().AddComponent<BotMarker>();
    std::vector<std::string> order;
    ItemMoveManager& moves = level.Moves();
    // Subscription order is turn order. Each callback runs once the previous mover has stopped,
    // and the flick it makes is what leads to the next callback.
    moves.MoveFinishedSubscribe([&] {
        order.push_back("bot1");
        level.Flick(bot1, 1, 0);
    });
    moves.MoveFinishedSubscribe([&] {
        // Column 5 is the end of bot1's slide, so reading it here proves that bot1 had arrived
        // before bot2 was called.
        order.push_back("bot2 after bot1 at " + std::to_string(level.SquareOf(bot1).column));
        level.Flick(bot2, 1, 0);
    });
    // This one moves nothing, so no further finish follows and the round ends.
    moves.MoveFinishedSubscribe([&] { order.push_back("round over"); });

    level.Flick(player, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(order, (std::vector<std::string>{"bot1", "bot2 after bot1 at 5", "round over"}));
    EXPECT_EQ(level.SquareOf(bot2), (Square{5, 3}));
    // The player's move and both bot moves together make one turn.
    EXPECT_EQ(moves.MoveCount(), 1);
}

TEST(ItemMoveManager, ReachingTheGoalCompletesTheLevelAndStaysBusy) {
    LevelHarness level(LevelText("######\n#a..x#\n######\n",
                                 "a = { block = \"draggable\" }\nx = { pad = \"target\" }"));
    int botTurns = 0;
    level.Moves().MoveFinishedSubscribe([&] { ++botTurns; });
    level.Flick(1, 1, 1, 0);
    // This succeeds although Busy stays true below, so waiting for idle also ends when the level
    // is complete.
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_TRUE(level.Moves().IsLevelComplete());
    EXPECT_TRUE(level.Moves().Busy());
    EXPECT_EQ(level.Moves().MoveCount(), 1);
    EXPECT_EQ(botTurns, 0);  // no bot moves once the goal is reached
}

}  // namespace
}  // namespace glissade::testing

namespace glissade::testing {
namespace {

// Hears what the turn manager tells the recorder, in order.
struct Told : MoveRecorder {
    std::vector<std::string> calls;
    void LevelStart(const SceneReference&) override { calls.push_back("start"); }
    void MoveStart(Block&, engine::Vec3) override { calls.push_back("move"); }
    void MoveFinish(engine::Scene&) override { calls.push_back("finish"); }
    void LevelComplete() override { calls.push_back("complete"); }
};

TEST(ItemMoveManager, CompletingWithoutTheGoalEndsTheTurnFirstAndKeepsTheLevelOver) {
    auto told = std::make_shared<Told>();
    GameAssets assets = ShippedAssets();
    // The recorder has to be in the assets before the level is built from them.
    assets.levelRecorder = told;
    LevelHarness level(LevelText("######\n#a...#\n#b...#\n######\n",
                                 "a = { block = \"draggable\" }\nb = { block = \"draggable\" }"),
                       assets);
    ItemMoveManager& moves = level.Moves();
    int completionFlows = 0;
    moves.LevelCompleted.Subscribe([&] { ++completionFlows; });
    // Drops whatever was recorded while the level was loading, so that the list starts with the
    // first flick.
    told->calls.clear();

    level.Flick(1, 1, 1, 0);
    moves.CompleteWithoutGoal();  // in the middle of the move
    // The request waits for the running move: the level is not complete yet, and the recorder
    // later hears "finish" before "complete".
    EXPECT_FALSE(moves.IsLevelComplete());
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_TRUE(moves.IsLevelComplete());
    EXPECT_TRUE(moves.Busy());
    EXPECT_EQ(moves.MoveCount(), 1);
    EXPECT_EQ(told->calls, (std::vector<std::string>{"move", "finish", "complete"}));

    // Moves made afterwards, such as the final curtain's, leave the level over, unrecorded
    // and uncounted.
    level.Flick(1, 2, 1, 0);
    // Busy stays true once the level is over and cannot tell when this block stops, so a fixed
    // number of frames is run instead.
    level.RunFrames(120);
    EXPECT_EQ(level.SquareOf(level.RequireBlockAt(4, 2)).column, 4);
    EXPECT_TRUE(moves.Busy());
    EXPECT_TRUE(moves.IsLevelComplete());
    EXPECT_EQ(moves.MoveCount(), 1);
    EXPECT_EQ(told->calls.size(), 3u);
    moves.CompleteWithoutGoal();
    EXPECT_EQ(told->calls.size(), 3u);  // once
    EXPECT_EQ(completionFlows, 0);      // no dialog, no chime

    // A reset lifts the finished state, and moves are recorded again. Only the last call is
    // checked below, so anything the reset itself records does not matter.
    moves.Reset(level.level.reference);
    EXPECT_FALSE(moves.IsLevelComplete());
    EXPECT_FALSE(moves.Busy());
    level.Flick(4, 2, -1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(told->calls.back(), "finish");
}

}  // namespace
}  // namespace glissade::testing
