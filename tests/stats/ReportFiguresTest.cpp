// The report's figures from players' latest figures: counts, nearest-rank medians and the
// 90th percentile, where players stop, and the levels that stand out.
#include <gtest/gtest.h>

#include "stats/DifficultyReport.h"
#include "stats/ReportPage.h"

namespace glissade::stats {
namespace {

std::vector<CatalogueLevel> Catalogue() {
    return {{"one", "One", 2}, {"two", "Two", 3}, {"three", "Three", 4}};
}

StoredFigures Row(std::int64_t player, std::string_view level, int starts, int moves,
                  int seconds = 0, int startsToSolve = 0) {
    StoredFigures f;
    f.player = player;
    f.level = level;
    f.starts = starts;
    f.moves = moves;
    f.seconds = seconds;
    f.startsToSolve = startsToSolve;
    return f;
}

TEST(ReportFigures, NearestRankIsAFigureSomePlayerHad) {
    struct Case {
        std::vector<int> values;
        double p;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {{}, 0.5, std::nullopt},
        {{7}, 0.5, 7},
        {{7}, 0.9, 7},
        {{4, 1, 3, 2}, 0.5, 2},
        {{5, 1, 3}, 0.5, 3},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9, 9},
        {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 11}, 0.9, 10},
    };
    for (Case c : cases)
        EXPECT_EQ(NearestRank(c.values, c.p), c.expected);
}

TEST(ReportFigures, EachLevelCountsItsPlayersSolutionsAndWhereEachPlayerStopped) {
    ReportBuilder builder(Catalogue());
    // Player 1 solves one and two; player 2 solves one and starts three; player 3 starts
    // one only; a level outside the catalogue is counted apart.
    builder.Add(Row(1, "one", 1, 2, 10, 1));
    builder.Add(Row(1, "two", 2, 5, 30, 2));
    builder.Add(Row(2, "one", 3, 4, 20, 3));
    builder.Add(Row(2, "three", 1, 0));
    builder.Add(Row(3, "one", 2, 0));
    builder.Add(Row(3, "gone", 2, 2));
    const DifficultyReport report = builder.Finish();
    ASSERT_EQ(report.levels.size(), 3u);
    EXPECT_EQ(report.players, 3);
    EXPECT_EQ(report.figuresOutsideCatalogue, 1);
    const LevelReport& one = report.levels[0];
    EXPECT_EQ(one.level.name, "one");
    EXPECT_EQ(one.players, 3);
    EXPECT_EQ(one.solved, 2);
    EXPECT_EQ(one.medianMoves, 2);
    EXPECT_EQ(one.p90Moves, 4);
    EXPECT_EQ(one.medianSeconds, 10);
    EXPECT_EQ(one.medianStartsToSolve, 1);
    EXPECT_EQ(one.stoppedHere, 1);               // player 3
    EXPECT_EQ(report.levels[1].stoppedHere, 1);  // player 1
    EXPECT_EQ(report.levels[2].stoppedHere, 1);  // player 2, who got furthest
    EXPECT_EQ(report.levels[2].solved, 0);
    EXPECT_FALSE(report.levels[2].medianMoves);
}

TEST(ReportFigures, LevelsFarOverParWithADropInPlayersManyRestartsOrFewSolvingStandOut) {
    ReportBuilder builder(Catalogue());
    for (std::int64_t p = 1; p <= 20; ++p) {
        // one: solved at par in one start by all twenty.
        builder.Add(Row(p, "one", 1, 2, 5, 1));
        // two: twelve of them come; solved in three times par after five starts.
        if (p <= 12)
            builder.Add(Row(p, "two", 5, 9, 60, 5));
        // three: all twelve who came, and few solve it.
        if (p <= 12)
            builder.Add(Row(p, "three", 2, p <= 3 ? 4 : 0, 30, p <= 3 ? 2 : 0));
    }
    const DifficultyReport report = builder.Finish();
    EXPECT_TRUE(report.levels[0].flags.empty());
    EXPECT_EQ(report.levels[1].flags,
              (std::vector<std::string>{"far over par", "players drop", "many restarts"}));
    EXPECT_EQ(report.levels[2].flags, (std::vector<std::string>{"few solve"}));

    // The page and the CSV carry them.
    const std::string csv = ReportCsv(report);
    EXPECT_NE(csv.find("2,two,Two,3,12,12,1.0000,9,9,60,5,0,far over par;players drop;many "
                       "restarts\n"),
              std::string::npos)
        << csv;
    const std::string html = ReportHtml(report);
    EXPECT_NE(html.find("<tr id=\"level-2\" class=\"flagged\">"), std::string::npos);
    EXPECT_EQ(html.find("<tr id=\"level-1\" class=\"flagged\">"), std::string::npos);
    EXPECT_EQ(std::count(html.begin(), html.end(), '<') - std::count(html.begin(), html.end(), '>'),
              0);
}

TEST(ReportFigures, TooFewPlayersAreNotJudgedNorOneMoveOverASmallPar) {
    ReportBuilder builder(Catalogue());
    for (std::int64_t p = 1; p < kFewestPlayers; ++p)
        builder.Add(Row(p, "one", 9, 20, 5, 9));
    // three: par 4, and a median of 6 is 1.5 times par and two over it; two: par 3, and a
    // median of 4 is not 1.5 times par.
    for (std::int64_t p = 1; p <= 20; ++p) {
        builder.Add(Row(p, "two", 1, 4, 5, 1));
        builder.Add(Row(p, "three", 1, 6, 5, 1));
    }
    const DifficultyReport report = builder.Finish();
    EXPECT_TRUE(report.levels[0].flags.empty());
    EXPECT_TRUE(report.levels[1].flags.empty());
    EXPECT_EQ(report.levels[2].flags, (std::vector<std::string>{"far over par"}));

    // A par of one solved in two moves is one move over: not far over par.
    ReportBuilder small({{"tiny", "Tiny", 1}});
    for (std::int64_t p = 1; p <= 20; ++p)
        small.Add(Row(p, "tiny", 1, 2, 5, 1));
    EXPECT_TRUE(small.Finish().levels[0].flags.empty());
}

}  // namespace
}  // namespace glissade::stats
