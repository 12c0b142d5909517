/*
 * Runs levels with bots, blocks that move by themselves after a player's move, and checks their
 * order, headings, turning and colours. A player's flick starts a round: once that block has
 * stopped or been zapped, the bots go one after another, and the round ends early if the goal is
 * reached. Most tests therefore make one flick on (1,1), wait until the level is idle and compare
 * squares, headings and the move count, which the bots' own moves do not raise.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GridHelper.h"
#include "flow/SceneManager.h"
#include "gadgets/Bot.h"
#include "gadgets/BotManager.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// Headings are degrees counted anticlockwise from the right: 0 goes right, 90 up the map, 270
// down. A positive turn is anticlockwise and a negative one clockwise; an entry without a turn
// gives a bot that keeps its heading when blocked. The digits 1 to 3 match the order they set.
constexpr const char* kLegend =
    "a = { block = \"draggable\" }\n"
    "b = { block = \"draggable\" }\n"
    "x = { pad = \"target\" }\n"
    "z = { pad = \"zapper\" }\n"
    "R = { block = \"bot\", heading = 0 }\n"
    "U = { block = \"bot\", heading = 90 }\n"
    "L = { block = \"bot\", heading = 0, turn = 90 }\n"
    "C = { block = \"bot\", heading = 0, turn = -90 }\n"
    "D = { block = \"bot\", heading = 45 }\n"
    "1 = { block = \"bot\", heading = 270, order = 1 }\n"
    "2 = { block = \"bot\", heading = 270, order = 2 }\n"
    "3 = { block = \"bot\", heading = 90, order = 3 }\n";

std::string Text(std::string_view map) {
    return LevelText(map, UsedLegend(map, kLegend), "\"BlockBot\", \"BlockZapper\"");
}

// Throws when the square holds no bot, so a mistyped map ends the test with the square in the
// message and callers can use the reference unchecked. The lookup goes by the bot's present
// square, so a test that needs the bot later must take the reference before the bot moves.
Bot& BotAt(LevelHarness& level, int column, int row) {
    Bot* bot = GridHelper::OccupiedBy<Bot>(level.Scene(), level.level.CentreOf({column, row}));
    if (!bot)
        throw std::runtime_error(fmt::format("no bot on ({}, {})", column, row));
    return *bot;
}

TEST(Bot, BotsMoveOneAfterAnotherInTheirOrderAfterAPlayerMove) {
    // Bot 2 stands above bot 1: it can only fall once bot 1 has gone.
    LevelHarness level(Text("######\n#a...#\n#.2..#\n#.1..#\n#....#\n######\n"));
    MoveLog log;
    // The log names a block by the square it stood on when watching began, which is why the
    // player's block stops as "1,1" although it ends on (4,1). Watching has to start before the
    // flick.
    log.Watch(level);
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(log.events, (std::vector<std::string>{"start 1,1", "stop 1,1", "start 2,3",
                                                    "stop 2,3", "start 2,2", "stop 2,2"}));
    EXPECT_NE(level.BlockAt(2, 4), nullptr);  // bot 1 at the bottom
    EXPECT_NE(level.BlockAt(2, 3), nullptr);  // bot 2 on top of it
    EXPECT_EQ(level.Moves().MoveCount(), 1);
}

// The flick still counts as a move, but the bot on (1,2), which has a free way to the right, must
// stay where it is.
TEST(Bot, APlayerMoveThatMovesNothingGivesTheBotsNoTurn) {
    LevelHarness level(Text("######\n#a...#\n#R...#\n######\n"));
    level.Flick(1, 1, -1, 0);  // into the wall
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_NE(level.BlockAt(1, 2), nullptr);
    EXPECT_EQ(level.Moves().MoveCount(), 1);
}

TEST(Bot, TurnsByItsOwnAmountUpToFourHeadings) {
    struct Case {
        const char* name;
        const char* map;
        Square bot;
        Square expected;
        int direction;
    };
    // The player's block only steps from (1,1) to (2,1), out of the bots' way.
    const Case cases[] = {
        {"free ahead", "######\n#a.###\n#R...#\n######\n", {1, 2}, {4, 2}, 0},
        {"blocked: turns anticlockwise",
         "######\n#a.#.#\n#...L#\n#....#\n######\n",
         {4, 2},
         {4, 1},
         90},
        {"blocked: turns clockwise",
         "######\n#a.#.#\n#...C#\n#....#\n######\n",
         {4, 2},
         {4, 3},
         270},
        {"blocked twice: the third heading",
         "######\n#a.###\n#...L#\n######\n",
         {4, 2},
         {1, 2},
         180},
        {"boxed in on all four", "######\n#a.###\n##L###\n######\n", {2, 2}, {2, 2}, 0},
        {"no turn: stays when blocked",
         "######\n#a.#.#\n#...R#\n#....#\n######\n",
         {4, 2},
         {4, 2},
         0},
        {"a diagonal with room", "######\n#a.###\n#....#\n#D...#\n######\n", {1, 3}, {2, 2}, 45},
        {"a diagonal past a corner",
         "######\n#a.###\n##...#\n#D...#\n######\n",
         {1, 3},
         {1, 3},
         45},
        {"a diagonal past a block", "######\n#a.###\n#b...#\n#D...#\n######\n", {1, 3}, {1, 3}, 45},
    };
    // A blocked bot adds its turn to its heading and tries again. With a turn of 90, the bot on
    // (4,2) in the "blocked twice" map finds a wall at 0 and at 90, then slides left at 180 to
    // (1,2). The boxed-in bot is shut in from above by the player's block, which has just stopped
    // on (2,1); after four tries its heading is back at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness level(Text(c.map));
        Bot& bot = BotAt(level, c.bot.column, c.bot.row);
        level.Flick(1, 1, 1, 0);
        ASSERT_TRUE(level.RunUntilIdle());
        EXPECT_EQ(level.SquareOf(*bot.GetBlock()), c.expected);
        // The stored heading is kept within a full circle: a clockwise turn from 0 gives 270 and
        // not -90.
        EXPECT_EQ(bot.Direction, c.direction);
        // The panel follows the heading in a frame update, so its rotation is read one frame
        // later.
        level.RunFrames(1);
        EXPECT_EQ(bot.TopPanel->GetEntity().LocalRotation(), static_cast<float>(c.direction));
        EXPECT_EQ(level.Moves().MoveCount(), 1);
        EXPECT_FALSE(level.Moves().Busy());
    }
}

// A bot that can't move starts no movement whose end could call the next one, so the round has to
// pass on without it. Bot 1 has a wall beneath it, and bot 2 still drops from (4,2) to (4,3).
TEST(Bot, ABoxedInBotLetsTheNextOneMove) {
    LevelHarness level(Text("#######\n#a.####\n##1#2.#\n####..#\n#######\n"));
    Bot& first = BotAt(level, 2, 2);
    Bot& second = BotAt(level, 4, 2);
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(*first.GetBlock()), (Square{2, 2}));  // a wall below, no turn
    EXPECT_EQ(first.Direction, 270);
    EXPECT_EQ(level.SquareOf(*second.GetBlock()), (Square{4, 3}));
    EXPECT_EQ(level.Moves().MoveCount(), 1);
}

// Bot 1 drops from (2,2) onto the target on (2,3) and thereby completes the level. The square
// below bot 2 is free, so only the goal test between the two turns can keep it on (4,2).
TEST(Bot, TheGoalIsTestedBeforeEachFurtherBot) {
    LevelHarness level(Text("######\n#a.###\n#.1.2#\n#.x..#\n######\n"));
    Bot& second = BotAt(level, 4, 2);
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_TRUE(level.Moves().IsLevelComplete());
    EXPECT_EQ(level.SquareOf(*second.GetBlock()), (Square{4, 2}));  // never moved
    EXPECT_EQ(level.Moves().MoveCount(), 1);
}

TEST(Bot, BotsTakeTheirTurnAfterThePlayersBlockIsZapped) {
    LevelHarness level(Text("#####\n#a.z#\n#R..#\n#####\n"));
    Bot& bot = BotAt(level, 1, 2);
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(*bot.GetBlock()), (Square{3, 2}));
    EXPECT_EQ(level.Moves().MoveCount(), 1);
}

TEST(Bot, ABotZappedInItsOwnMoveEndsItsPartOfTheRound) {
    LevelHarness level(Text("######\n#a...#\n#1.z.#\n#2...#\n######\n"));
    const std::vector<Bot*> bots = level.Scene().FindObjectOfType<BotManager>()->Bots();
    ASSERT_EQ(bots.size(), 2u);
    // The digits in the legend head down the map, so both headings are overwritten before the
    // round starts. Bot 1 then runs into the zapper on (3,2), while bot 2 has a clear row to
    // (4,3).
    BotAt(level, 1, 2).Direction = 0;  // towards the zapper
    BotAt(level, 1, 3).Direction = 0;
    // Taken before the flick, because the bot leaves (1,3) in the round.
    Bot& second = BotAt(level, 1, 3);
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    // The manager is asked again for its list, since the one fetched above still holds a pointer
    // to the destroyed bot.
    EXPECT_EQ(level.Scene().FindObjectOfType<BotManager>()->Bots().size(), 1u);
    EXPECT_EQ(level.SquareOf(*second.GetBlock()), (Square{4, 3}));
    EXPECT_FALSE(level.Moves().Busy());
    // The player's block stopped on (4,1) in the first round, so it is flicked back from there.
    level.Flick(4, 1, -1, 0);  // the next round runs with the bot that is left
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.Moves().MoveCount(), 2);
}

// A bot that a pad has turned tests the squares its next move goes through, as they lie on
// the map: after a quarter turn "right" leads up, after an eighth it leads diagonally and
// the corner rule applies.
TEST(Bot, ARoundWhoseBotWasZappedBeforeItsTurnGoesOnWithTheNextBot) {
    // A tester flicks a bot straight into a zapper before any round has run: the turn
    // manager then carries on with the bots' order from its start, whose first entry is the
    // bot that is gone. The round must go on with the next bot and end.
    LevelHarness level(
        Text("######\n"
             "#R.z.#\n"
             "#R...#\n"
             "######\n"));
    // This flicks the upper bot itself, which runs from (1,1) into the zapper on (3,1).
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle()) << "the turn never ended";
    EXPECT_EQ(level.BlockAt(1, 1), nullptr);
    EXPECT_NE(level.BlockAt(4, 2), nullptr) << "the other bot took its move";
    EXPECT_EQ(level.Moves().MoveCount(), 1);
}

TEST(Bot, ABotTurnedByAPadTestsTheSquaresItWillMoveThrough) {
    struct Case {
        const char* name;
        const char* map;
        float turned;
        Square expected;
        int botStarts;
    };
    // The bot heads right onto the stopping pad and is turned; then the player's block
    // slides back along the bottom row, which gives the bot its second move.
    const Case cases[] = {
        {"a quarter turn: free up the map, taken to the right",
         "#######\n#.....#\n#.....#\n#R.s#.#\n#a....#\n#######\n",
         90,
         {3, 1},
         2},
        {"a quarter turn: taken up the map, free to the right",
         "#######\n#.....#\n#..#..#\n#R.s..#\n#a....#\n#######\n",
         90,
         {3, 3},
         1},
        {"an eighth: free diagonally",
         "#######\n#.....#\n#.....#\n#R.h..#\n#a....#\n#######\n",
         45,
         {5, 1},
         2},
        {"an eighth: never past a corner",
         "#######\n#.....#\n#.....#\n#R.h#.#\n#a....#\n#######\n",
         45,
         {3, 3},
         1},
    };
    // The base legend ends with a line break, so further entries can be appended directly.
    const std::string legend = std::string(kLegend) +
                               "s = { pad = \"rotate\", rotate = 90, stopping = true }\n"
                               "h = { pad = \"rotate\", rotate = 45, stopping = true }\n";
    // The pad on (3,3) turns the bot's entity but leaves its heading at 0, so the way it takes is
    // the two together. After a quarter turn the squares to test are (3,2) and (3,1); after an
    // eighth they are (4,2) and (5,1), and a wall on (4,3) already bars the diagonal at its
    // corner.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness level(
            LevelText(c.map, UsedLegend(c.map, legend), "\"BlockBot\", \"FloorRotateStopping\""));
        MoveLog log;
        log.Watch(level);
        Bot& bot = BotAt(level, 1, 3);
        level.Flick(1, 4, 1, 0);
        ASSERT_TRUE(level.RunUntilIdle());
        // These are asserts because the second flick proves nothing unless the bot really was
        // caught and turned in the first round.
        ASSERT_EQ(level.SquareOf(*bot.GetBlock()), (Square{3, 3}));
        ASSERT_NEAR(bot.GetEntity().Rotation(), c.turned, 0.01f);
        level.Flick(5, 4, -1, 0);
        ASSERT_TRUE(level.RunUntilIdle());
        EXPECT_EQ(level.SquareOf(*bot.GetBlock()), c.expected);
        // The log keeps the name "1,3" for this bot after it has moved, so a count of 2 means it
        // also started from the pad, and 1 means its second turn was refused.
        EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "start 1,3"), c.botStarts);
        EXPECT_EQ(bot.Direction, 0);  // the heading stays the bot's own
        EXPECT_FALSE(level.Moves().Busy());
    }
}

TEST(BotManager, ShowsTheOrderOnlyWhenThereIsMoreThanOneBot) {
    LevelHarness one(Text("#####\n#a..#\n#R..#\n#####\n"));
    EXPECT_EQ(BotAt(one, 1, 2).OrderIndicator->Picture(), "");

    LevelHarness three(Text("######\n#a...#\n#123.#\n#....#\n######\n"));
    BotManager& manager = *three.Scene().FindObjectOfType<BotManager>();
    manager.BotOrderIndicatorSprites = {"bot-order-1", "bot-order-2"};
    // The pictures were replaced after the level had loaded, so the indicators have to be set
    // again. With two pictures for three bots, the third starts over with the first picture.
    manager.ShowBotOrder();
    const std::vector<Bot*> bots = manager.Bots();
    ASSERT_EQ(bots.size(), 3u);
    EXPECT_EQ(bots[0]->OrderIndicator->Picture(), "bot-order-1");
    EXPECT_EQ(bots[1]->OrderIndicator->Picture(), "bot-order-2");
    EXPECT_EQ(bots[2]->OrderIndicator->Picture(), "bot-order-1");  // again from the start
}

TEST(Bot, TakesTheSchemesBotColours) {
    LevelHarness level(Text("######\n#a...#\n#RL..#\n######\n"));
    const ColorScheme& scheme = *LevelColorScheme(level.Scene());
    // R has no turn at all and takes the clockwise colour; only the positive turn of L leads to
    // the other one.
    EXPECT_EQ(BotAt(level, 1, 2).GetBlock()->DefaultBlockColor(), scheme.botClockwise);
    EXPECT_EQ(BotAt(level, 2, 2).GetBlock()->DefaultBlockColor(), scheme.botAntiClockwise);
    // The panel cover gets its colour in a frame update, unlike the block's default colour, which
    // is checked without running a frame.
    level.RunFrames(1);
    EXPECT_EQ(BotAt(level, 2, 2).RotationPanelCover->GetColor(), scheme.botAntiClockwise);
}

}  // namespace
}  // namespace glissade::testing
