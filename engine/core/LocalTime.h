#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Clock.h"

namespace engine {

// The local date and time of `when` as 100-nanosecond ticks since 0001-01-01 00:00:00, the
// form recordings store their time in.
std::int64_t LocalTicks(Clock::TimePoint when);
// The local date and time as "yyyy-MM-dd HH:mm:ss".
std::string LocalDateTimeText(Clock::TimePoint when);

}  // namespace engine
