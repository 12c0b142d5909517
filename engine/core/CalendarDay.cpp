/*
 * Converts between day numbers counted from 1970-01-01 and calendar dates, and writes them as
 * text. Parsing checks the text and hands the parts to FromDate, while the getters go the other
 * way through DateOf. The number is the only state, so year, month, day and weekday are worked out
 * afresh at each call.
 */
#include "engine/core/CalendarDay.h"

#include <fmt/format.h>

#include <array>
#include <chrono>

namespace engine {

namespace {

std::chrono::year_month_day DateOf(CalendarDay day) {
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{day.number}}};
}

// Indexed by Weekday(), so Monday must stay first.
constexpr std::array<std::string_view, 7> kWeekdays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                    "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> kMonths{"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};

}  // namespace

std::optional<CalendarDay> CalendarDay::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // Gives -1 at the first non-digit, which the lower bounds on year, month and day then reject
    // before the casts to unsigned.
    const auto number = [&](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year < 1970 || month < 1 || day < 1)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // Catches what the lower bounds let through, such as month 13 or 2023-02-29.
    if (!date.ok())
        return std::nullopt;
    return FromDate(year, month, day);
}

// Does not check its input: the month must be 1 to 12, and a day past the month's end runs on, so
// 2023-02-30 becomes 2 March.
CalendarDay CalendarDay::FromDate(int year, int month, int day) {
    const std::chrono::sys_days days{std::chrono::year{year} /
                                     std::chrono::month{static_cast<unsigned>(month)} /
                                     std::chrono::day{static_cast<unsigned>(day)}};
    return {static_cast<int>(days.time_since_epoch().count())};
}

CalendarDay CalendarDay::UtcOf(Clock::TimePoint when) {
    // Floor, not truncation, keeps times before 1970 on their own day: one hour before the epoch
    // is day -1, not 0.
    const auto days = std::chrono::floor<std::chrono::days>(when);
    return {static_cast<int>(days.time_since_epoch().count())};
}

int CalendarDay::Year() const {
    return static_cast<int>(DateOf(*this).year());
}

int CalendarDay::Month() const {
    return static_cast<int>(static_cast<unsigned>(DateOf(*this).month()));
}

int CalendarDay::Day() const {
    return static_cast<int>(static_cast<unsigned>(DateOf(*this).day()));
}

// The added 7 keeps the remainder from going negative: day -1 gives (-1 + 7 + 3) % 7 = 2, a
// Wednesday.
int CalendarDay::Weekday() const {
    // 1970-01-01 was a Thursday.
    return ((number % 7) + 7 + 3) % 7;
}

std::string CalendarDay::Text() const {
    return fmt::format("{:04}-{:02}-{:02}", Year(), Month(), Day());
}

std::string CalendarDay::LongText() const {
    return fmt::format("{} {} {}", kWeekdays[static_cast<std::size_t>(Weekday())], Day(),
                       kMonths[static_cast<std::size_t>(Month() - 1)]);
}

// Three letters are enough for every name, "May" being the shortest.
std::string CalendarDay::ShortText() const {
    return fmt::format("{} {} {}", kWeekdays[static_cast<std::size_t>(Weekday())].substr(0, 3),
                       Day(), kMonths[static_cast<std::size_t>(Month() - 1)].substr(0, 3));
}

}  // namespace engine
