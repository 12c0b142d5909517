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
    moves.MoveFinishedSubscribe([&] {
        order.push_back("bot1");
        level.Flick(bot1, 1, 0);
    });
    moves.MoveFinishedSubscribe([&] {
        order.push_back("bot2 after bot1 at " + std::to_string(level.SquareOf(bot1).column));
        level.Flick(bot2, 1, 0);
    });
    moves.MoveFinishedSubscribe([&] { order.push_back("round over"); });

    level.Flick(player, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(order, (std::vector<std::string>{"bot1", "bot2 after bot1 at 5", "round over"}));
    EXPECT_EQ(level.SquareOf(bot2), (Square{5, 3}));
    EXPECT_EQ(moves.MoveCount(), 1);
}

TEST(ItemMoveManager, ReachingTheGoalCompletesTheLevelAndStaysBusy) {
    LevelHarness level(LevelText("######\n#a..x#\n######\n",
                                 "a = { block = \"draggable\" }\nx = { pad = \"target\" }"));
    int botTurns = 0;
    level.Moves().MoveFinishedSubscribe([&] { ++botTurns; });
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_TRUE(level.Moves().IsLevelComplete());
    EXPECT_TRUE(level.Moves().Busy());
    EXPECT_EQ(level.Moves().MoveCount(), 1);
    EXPECT_EQ(botTurns, 0);  // no bot moves once the goal is reached
}

}  // namespace
}  // namespace glissade::testing
