// The daily puzzle: a pure function of the date, pinned for a few dates so that a change to
// the generator that changes the dailies is seen (and has to be meant), every board in the
// day's par band and keeping the quality rules, and the rules themselves on small boards.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/BoardModelBuilder.h"
#include "content/BoardQuality.h"
#include "content/DailyPuzzle.h"
#include "content/LevelFile.h"
#include "engine/core/StableHash.h"

namespace glissade::testing {
namespace {

constexpr int kSchemes = 6;

engine::CalendarDay Day(const char* text) {
    return *engine::CalendarDay::Parse(text);
}

TEST(DailyPuzzle, TheSameDateGivesTheSameBytesAsPinned) {
    // Made again on purpose when the generator changes: every player's daily changes with it.
    struct Pinned {
        const char* date;
        int par;
        std::uint32_t digest;  // StableHash of the level text
    };
    constexpr Pinned kPinned[] = {
        {"2027-01-04", 6, 0xcad85d50u},   // a Monday
        {"2027-01-10", 12, 0x2eb7f094u},  // a Sunday
        {"2027-03-01", 4, 0x59f0a26au},
        {"2028-02-29", 5, 0x9a977d0du},  // a leap day
    };
    for (const Pinned& pinned : kPinned) {
        SCOPED_TRACE(pinned.date);
        const std::optional<DailyLevel> level = MakeDailyLevel(Day(pinned.date), kSchemes);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->par, pinned.par);
        EXPECT_EQ(engine::StableHash(level->text), pinned.digest) << level->text;
        // With helper threads the search is cut up differently and finds the same board.
        const std::optional<DailyLevel> helped = MakeDailyLevel(Day(pinned.date), kSchemes, 3);
        ASSERT_TRUE(helped);
        EXPECT_EQ(helped->text, level->text);
        // And in the page's slices of a few candidates a frame.
        BoardSearch sliced(DailyRequest(Day(pinned.date), kSchemes));
        while (!sliced.Step(3)) {
        }
        ASSERT_TRUE(DailyLevelFrom(sliced, Day(pinned.date)));
        EXPECT_EQ(DailyLevelFrom(sliced, Day(pinned.date))->text, level->text);
    }
}

TEST(DailyPuzzle, AFortnightOfDaysKeepsEveryRuleInItsBand) {
    // Two weeks: every weekday's band twice, and more than a turn of the gadget rotation.
    const engine::CalendarDay first = Day("2027-12-20");
    std::set<std::string> texts;
    for (int i = 0; i < 14; ++i) {
        const engine::CalendarDay day = first + i;
        SCOPED_TRACE(day.Text());
        const std::optional<DailyLevel> level = MakeDailyLevel(day, kSchemes, SearchHelpers());
        ASSERT_TRUE(level);
        EXPECT_EQ(DailyLevelProblems(*level, kSchemes), std::vector<std::string>{}) << level->text;
        const LevelData data = ParseLevel(level->text, "daily.toml", kSchemes, LevelUse::Play);
        EXPECT_EQ(data.reference.levelTitle, day.LongText());
        texts.insert(level->text);
    }
    EXPECT_EQ(texts.size(), 14u) << "every day its own board";
}

TEST(DailyPuzzle, TheCheckFindsAGadgetTheBoardCanDoWithout) {
    // A stop pad off the only way there is: the board is solved as well without it.
    DailyLevel spare;
    spare.day = Day("2027-01-05");
    spare.par = 1;
    spare.text = "guid = \"" + DailyGuid(spare.day) + "\"\nname = \"daily-2027-01-05\"\n" +
                 "title = \"T\"\nscheme = 0\ngadgets = [\"FloorStop\"]\n\nmap = \"\"\"\n######\n"
                 "#a.x##\n#..s.#\n######\n\"\"\"\n\n[legend]\na = { block = \"draggable\" }\n"
                 "x = { pad = \"target\" }\ns = { pad = \"stop\" }\n";
    const std::vector<std::string> problems = DailyLevelProblems(spare, kSchemes);
    EXPECT_NE(std::find(problems.begin(), problems.end(), "it does not need its gadget FloorStop"),
              problems.end())
        << ::testing::PrintToString(problems);
}

TEST(DailyPuzzle, TheWeekSetsTheParAndTheGadgetsTurnOverEveryKind) {
    EXPECT_EQ(DailyParBand(0), (ParBand{4, 6}));    // Monday
    EXPECT_EQ(DailyParBand(6), (ParBand{10, 14}));  // Sunday
    for (int weekday = 1; weekday < 7; ++weekday) {
        EXPECT_GE(DailyParBand(weekday).least, DailyParBand(weekday - 1).least);
        EXPECT_GE(DailyParBand(weekday).most, DailyParBand(weekday - 1).most);
    }
    EXPECT_EQ(DailyRequest(Day("2027-01-10"), kSchemes).rules.minPar, 10);
    // Twelve days in a row meet every kind but the final level's once.
    std::set<PuzzleGadget> seen;
    for (int i = 0; i < 12; ++i) {
        for (const PuzzleGadget g : DailyGadgets(Day("2027-05-17") + i))
            seen.insert(g);
    }
    EXPECT_EQ(seen.size(), kGadgetCount - 1);
    EXPECT_FALSE(seen.contains(PuzzleGadget::Quintor));
}

TEST(DailyPuzzle, ALockedGadgetSaysTheStageThatOpensIt) {
    AchievementManager achievements;
    achievements.Achievements = {{PuzzleGadget::FloorRotateStopping, 6, "", "", "", ""},
                                 {PuzzleGadget::BlockZapper, 12, "", "", "", ""},
                                 {PuzzleGadget::BlockBot, 72, "", "", "", ""}};
    const std::vector<PuzzleGadget> bot{PuzzleGadget::BlockBot};
    EXPECT_EQ(StageThatUnlocks(bot, achievements, 0, 12), 7);
    EXPECT_EQ(StageThatUnlocks(bot, achievements, 71, 12), 7);
    EXPECT_EQ(StageThatUnlocks(bot, achievements, 72, 12), std::nullopt);
    EXPECT_EQ(StageThatUnlocks({PuzzleGadget::FloorRotateStopping}, achievements, 3, 12), 1);
    EXPECT_EQ(StageThatUnlocks({}, achievements, 0, 12), std::nullopt);
}

// ---- The rules on small boards -----------------------------------------------------------

BoardModel ModelOf(const std::string& map, const std::string& legend,
                   const std::string& gadgets = "") {
    const std::string text =
        "guid = \"q\"\nname = \"q\"\ntitle = \"Q\"\nscheme = 0\n"
        "gadgets = [" +
        gadgets + "]\n\nmap = \"\"\"\n" + map + "\"\"\"\n\n[legend]\n" + legend;
    return BuildBoardModel(ParseLevel(text, "q.toml", kSchemes, LevelUse::RuleBoard));
}

int Par(const BoardModel& model) {
    return static_cast<int>(model::Solve(model.layout, model.board).moves.size());
}

TEST(BoardQuality, ABlockTheShortestSolutionLeavesAloneIsFound) {
    const std::string plain = "a = { block = \"draggable\" }\nx = { pad = \"target\" }\n";
    struct Case {
        const char* what;
        std::string map;
        std::string legend;
        bool leftAlone;
        std::string gadgets = "";
    };
    const Case cases[] = {
        {"a second block that never has to move", "######\n#a.x#\n#...#\n#a..#\n######\n", plain,
         true},
        {"two blocks, each for its target", "######\n#a.x##\n#a..x#\n######\n", plain, false},
        {"a block that starts on its target", "#######\n#a.x#.#\n#.....#\n#b....#\n#######\n",
         plain + "b = { block = \"draggable\", pad = \"target\" }\n", false},
        {"a counted block that is never counted down", "######\n#a.x#\n#...#\n#c..#\n######\n",
         plain + "c = { block = \"draggable\", count = 2 }\n", true, "\"BlockLimited\""},
    };
    model::Solver solver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoardModel model = ModelOf(c.map, c.legend, c.gadgets);
        EXPECT_EQ(ShortestSolutionLeavesBlockAlone(solver, model, Par(model), 100'000),
                  c.leftAlone);
    }
}

TEST(BoardQuality, TheMeasuresHoldTheirBands) {
    const BoardModel model = ModelOf("######\n#a.x##\n#a..x#\n######\n",
                                     "a = { block = \"draggable\" }\nx = { pad = \"target\" }\n");
    model::Solver solver;
    const std::vector<PuzzleGadget> none;
    struct Case {
        const char* what;
        int par;
        std::size_t firstMoves;
        std::size_t deadEnds;  // of 100 positions
        std::optional<QualityRule> broken;
    };
    const Case cases[] = {
        {"in every band", 6, 2, 50, std::nullopt},
        {"par under the band", 3, 1, 50, QualityRule::ParBand},
        {"par over the band", 9, 1, 50, QualityRule::ParBand},
        {"three ways to start", 6, 3, 50, QualityRule::FirstMoves},
        {"dead ends at the least", 6, 1, 30, std::nullopt},
        {"too few dead ends", 6, 1, 29, QualityRule::DeadEnds},
        {"dead ends at the most", 6, 1, 95, std::nullopt},
        {"nearly every position lost", 6, 1, 96, QualityRule::DeadEnds},
    };
    QualityRules rules;
    rules.minPar = 4;
    rules.maxPar = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model::LevelStats stats;
        stats.solvable = true;
        stats.par = c.par;
        stats.optimalFirstMoves.resize(c.firstMoves);
        stats.reachableStates = 100;
        stats.deadEndStates = c.deadEnds;
        const CandidateBoard board{model,   stats, solver,
                                   100'000, none,  [](PuzzleGadget) { return true; }};
        // The board's real par is 2, so the block rule finds nothing to say for par 3 on.
        EXPECT_EQ(FirstRuleBroken(board, rules), c.broken);
    }
    model::LevelStats stats;
    stats.par = 6;
    stats.reachableStates = 100;
    stats.deadEndStates = 50;
    const std::vector<PuzzleGadget> stop{PuzzleGadget::FloorStop};
    const CandidateBoard spare{model,   stats, solver,
                               100'000, stop,  [](PuzzleGadget) { return false; }};
    EXPECT_EQ(FirstRuleBroken(spare, rules), QualityRule::GadgetNeeded);
}

}  // namespace
}  // namespace glissade::testing
