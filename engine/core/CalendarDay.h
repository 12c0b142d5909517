#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace engine {

// A day of the calendar by its number: days since 1970-01-01, the same on every build and
// every clock, so that days can be counted, compared and stored as plain numbers.
struct CalendarDay {
    int number = 0;

    // From "YYYY-MM-DD" (a real date from year 1970 to 9999), or nothing.
    static std::optional<CalendarDay> Parse(std::string_view text);
    static CalendarDay FromDate(int year, int month, int day);
    // The day `when` falls on in UTC.
    static CalendarDay UtcOf(Clock::TimePoint when);

    int Year() const;
    int Month() const;  // 1 to 12
    int Day() const;    // 1 to 31
    // 0 for Monday up to 6 for Sunday.
    int Weekday() const;
    // "YYYY-MM-DD".
    std::string Text() const;
    // "Sunday 3 January", as a player reads it.
    std::string LongText() const;
    // "Sun 3 Jan".
    std::string ShortText() const;

    CalendarDay operator+(int days) const { return {number + days}; }
    friend auto operator<=>(const CalendarDay&, const CalendarDay&) = default;
};

}  // namespace engine
