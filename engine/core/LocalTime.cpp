/*
 * Turns a clock reading into local time, as a tick count or as text. Both forms go through
 * LocalCalendar, which applies the system's time zone rules for that instant, so daylight saving
 * follows the date given and not the current one.
 */
#include "engine/core/LocalTime.h"

#include <fmt/format.h>

#include <ctime>

namespace engine {

namespace {

// Seconds from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t kSecondsBeforeUnixEpoch = 62135596800;
constexpr std::int64_t kTicksPerSecond = 10'000'000;

std::tm LocalCalendar(std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace

std::int64_t LocalTicks(Clock::TimePoint when) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(when.time_since_epoch());
    // Floor keeps the remainder non-negative before 1970 too: half a second before the epoch
    // becomes second -1 plus 5,000,000 ticks.
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const std::time_t unixSeconds = static_cast<std::time_t>(wholeSeconds.count());
    const std::int64_t offset = LocalCalendar(unixSeconds).tm_gmtoff;
    const std::int64_t subTicks = (sinceEpoch - wholeSeconds).count() / 100;
    return (static_cast<std::int64_t>(unixSeconds) + offset + kSecondsBeforeUnixEpoch) *
               kTicksPerSecond +
           subTicks;
}

std::string LocalDateTimeText(Clock::TimePoint when) {
    const std::time_t seconds = Clock::TimePoint::clock::to_time_t(when);
    const std::tm t = LocalCalendar(seconds);
    // tm_year counts from 1900 and tm_mon from 0.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.tm_year + 1900, t.tm_mon + 1,
                       t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

}  // namespace engine
