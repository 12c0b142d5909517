/*
 * Checks engine::CalendarDay, a day kept as a count from 1970-01-01, from text to number and back.
 * Parsing takes strict year-month-day text of real dates from day 0 on; adding days, weekdays and
 * the written forms are then tested on parsed days, and UtcOf on moments in time.
 */
#include <gtest/gtest.h>

#include "engine/core/CalendarDay.h"

namespace {

TEST(CalendarDay, ReadsRealDatesOnlyAndWritesThemBack) {
    struct Case {
        const char* text;
        bool real;
    };
    // Century years are leap years only when divisible by 400, so 29 February is real in 2000 and
    // not in 2100.
    const Case cases[] = {
        {"2027-01-03", true},  {"1970-01-01", true},   {"2028-02-29", true},  {"2027-02-29", false},
        {"2100-02-29", false}, {"2000-02-29", true},   {"2027-13-01", false}, {"2027-04-31", false},
        {"2027-1-03", false},  {"2027-01-3", false},   {"1969-12-31", false}, {"2027/01/03", false},
        {"", false},           {"2027-01-03x", false}, {"+027-01-03", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto day = engine::CalendarDay::Parse(c.text);
        EXPECT_EQ(day.has_value(), c.real);
        if (day) {
            EXPECT_EQ(day->Text(), c.text);
        }
    }
}

TEST(CalendarDay, CountsAcrossMonthsYearsAndLeapDays) {
    EXPECT_EQ(engine::CalendarDay::Parse("1970-01-01")->number, 0);
    EXPECT_EQ((*engine::CalendarDay::Parse("2027-12-31") + 1).Text(), "2028-01-01");
    EXPECT_EQ((*engine::CalendarDay::Parse("2028-02-28") + 1).Text(), "2028-02-29");
    EXPECT_EQ((*engine::CalendarDay::Parse("2028-02-29") + 1).Text(), "2028-03-01");
    EXPECT_EQ((*engine::CalendarDay::Parse("2027-02-28") + 1).Text(), "2027-03-01");
    const auto sunday = *engine::CalendarDay::Parse("2027-01-03");
    // Weekdays count from Monday as 0, so Sunday is 6 and the day after it starts again at 0.
    EXPECT_EQ(sunday.Weekday(), 6);
    EXPECT_EQ((sunday + 1).Weekday(), 0);
    EXPECT_EQ(engine::CalendarDay::Parse("1970-01-01")->Weekday(), 3);  // a Thursday
    EXPECT_EQ(sunday.LongText(), "Sunday 3 January");
    EXPECT_EQ(sunday.ShortText(), "Sun 3 Jan");
}

TEST(CalendarDay, TheUtcDayOfAMoment) {
    using namespace std::chrono;
    const sys_days day = year{2027} / January / 3;
    EXPECT_EQ(engine::CalendarDay::UtcOf(day + hours{23} + minutes{59}).Text(), "2027-01-03");
    // One second before midnight belongs to the day before.
    EXPECT_EQ(engine::CalendarDay::UtcOf(day - seconds{1}).Text(), "2027-01-02");
}

}  // namespace
