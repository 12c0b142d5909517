// The daily record: streaks counted from the days solved, across month and year ends, a
// clock set back or forward, a day solved twice; the file of its own, read back and kept
// aside when damaged; and the endless run's par schedule and end.

#include <gtest/gtest.h>

#include <fstream>

#include "progress/DailyRecord.h"
#include "progress/EndlessRun.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

engine::CalendarDay Day(const char* text) {
    return *engine::CalendarDay::Parse(text);
}

class DailyRecordTest : public ::testing::Test {
  protected:
    std::filesystem::path File() const { return folder_.Path() / DailyRecord::kFileName; }
    DailyRecord Solved(std::initializer_list<const char*> days) {
        DailyRecord record(File());
        for (const char* day : days)
            record.RecordSolve(Day(day), 8);
        return record;
    }
    TempFolder folder_;
};

TEST_F(DailyRecordTest, AStreakRunsAcrossMonthAndYearEnds) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> solved;
        const char* today;
        int streak;
    };
    const Case cases[] = {
        {"none solved", {}, "2027-01-03", 0},
        {"today only", {"2027-01-03"}, "2027-01-03", 1},
        {"yesterday's still counts before today's is played", {"2027-01-02"}, "2027-01-03", 1},
        {"a day missed breaks it", {"2027-01-01"}, "2027-01-03", 0},
        {"over the year's end", {"2027-12-30", "2027-12-31", "2028-01-01"}, "2028-01-01", 3},
        {"over a month's end", {"2027-01-31", "2027-02-01", "2027-02-02"}, "2027-02-02", 3},
        {"over a leap day", {"2028-02-28", "2028-02-29", "2028-03-01"}, "2028-03-01", 3},
        {"no leap day in 2027", {"2027-02-28", "2027-03-01"}, "2027-03-01", 2},
        {"the run since the gap", {"2027-01-01", "2027-01-03", "2027-01-04"}, "2027-01-04", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(File());
        const DailyRecord record = Solved(c.solved);
        EXPECT_EQ(record.Streak(Day(c.today)), c.streak);
    }
}

TEST_F(DailyRecordTest, AClockSetBackOrForwardNeverLosesAStreakEarned) {
    DailyRecord record = Solved({"2027-03-01", "2027-03-02", "2027-03-03"});
    // Set back a week: the days ahead of the clock were solved all the same.
    EXPECT_EQ(record.Streak(Day("2027-02-22")), 3);
    // Set forward a week: today's streak is gone, the days are not.
    EXPECT_EQ(record.Streak(Day("2027-03-10")), 0);
    // A day solved while the clock was forward does not cut the streak once it is right.
    record.RecordSolve(Day("2027-03-10"), 9);
    EXPECT_EQ(record.Streak(Day("2027-03-04")), 3);
    record.RecordSolve(Day("2027-03-04"), 9);
    EXPECT_EQ(record.Streak(Day("2027-03-04")), 4);
    EXPECT_EQ(record.LongestStreak(), 4);
    // And all of it is in the file.
    const DailyRecord again = DailyRecord::Load(File());
    EXPECT_EQ(again.Streak(Day("2027-03-05")), 4);
    EXPECT_EQ(again.DaysSolved(), 5);
}

TEST_F(DailyRecordTest, ADaySolvedTwiceCountsOnceWithItsFewestMoves) {
    DailyRecord record(File());
    EXPECT_TRUE(record.RecordSolve(Day("2027-01-03"), 9));
    EXPECT_TRUE(record.RecordSolve(Day("2027-01-03"), 7));
    EXPECT_FALSE(record.RecordSolve(Day("2027-01-03"), 8));
    EXPECT_EQ(record.Best(Day("2027-01-03")), 7);
    EXPECT_EQ(record.DaysSolved(), 1);
    EXPECT_EQ(record.Streak(Day("2027-01-03")), 1);
    EXPECT_EQ(DailyRecord::Load(File()).Best(Day("2027-01-03")), 7);
    EXPECT_EQ(record.Best(Day("2027-01-04")), std::nullopt);
}

TEST_F(DailyRecordTest, TheEndlessBestOnlyGoesUpAndIsKept) {
    DailyRecord record(File());
    EXPECT_TRUE(record.RecordEndlessRun(4));
    EXPECT_FALSE(record.RecordEndlessRun(3));
    EXPECT_EQ(DailyRecord::Load(File()).EndlessBest(), 4);
}

TEST_F(DailyRecordTest, ADamagedFileIsKeptAsideAndPlayGoesOn) {
    for (const char* text : {"{", "[]", "{\"days\": {\"2027-02-30\": 3}}",
                             "{\"days\": {\"2027-01-03\": -1}}", "{\"days\": 4}"}) {
        SCOPED_TRACE(text);
        std::filesystem::remove_all(folder_.Path());
        std::filesystem::create_directories(folder_.Path());
        std::ofstream(File()) << text;
        DailyRecord record = DailyRecord::Load(File());
        EXPECT_EQ(record.DaysSolved(), 0);
        EXPECT_EQ(FilesStartingWith(folder_.Path(), "daily.json.damaged").size(), 1u);
        record.RecordSolve(Day("2027-01-03"), 5);
        EXPECT_EQ(DailyRecord::Load(File()).Best(Day("2027-01-03")), 5);
    }
}

TEST(EndlessRun, TheParRisesByOneEveryThreeLevelsFromThree) {
    const int expected[] = {3, 3, 3, 4, 4, 4, 5, 5, 5, 6};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(EndlessRun::ParOf(i), expected[i]) << "level " << i;
    EXPECT_EQ(EndlessRun::ParOf(1000), EndlessRun::kMostPar);
    EndlessRun run;
    for (int i = 0; i < 4; ++i)
        run.Solved();
    EXPECT_EQ(run.Par(), 4);
    EXPECT_EQ(run.LevelsSolved(), 4);
}

TEST(EndlessRun, EndsOnTheFifthRestartOfALevelOrOnLeaving) {
    EndlessRun run;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(run.Restarted());
    // Solving starts the count again for the next level.
    run.Solved();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(run.Restarted());
    EXPECT_TRUE(run.Restarted());
    EXPECT_TRUE(run.Over());
    run.Solved();
    EXPECT_EQ(run.LevelsSolved(), 1) << "nothing counts once the run is over";

    EndlessRun left;
    left.Solved();
    left.Left();
    EXPECT_TRUE(left.Over());
    EXPECT_EQ(left.LevelsSolved(), 1);
}

}  // namespace
}  // namespace glissade::testing
