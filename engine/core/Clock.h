#pragma once

#include <chrono>
#include <functional>
#include <utility>

namespace engine {

// The wall clock a run reads (time spent on a level, dates of recordings). The system
// clock unless a test or a tool sets another source.
class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Source = std::function<TimePoint()>;

    TimePoint Now() const { return source_ ? source_() : std::chrono::system_clock::now(); }
    void SetSource(Source source) { source_ = std::move(source); }

  private:
    Source source_;
};

}  // namespace engine
