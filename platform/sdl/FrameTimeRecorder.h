#pragma once

#include <array>
#include <cstdint>

#include "platform/sdl/FrameStats.h"

namespace platform {

// Summarises frame times over a whole run in constant memory: sums and the maximum
// exactly, the 95th percentile from a histogram with 0.05 ms bins.
class FrameTimeRecorder {
  public:
    void Record(double milliseconds);
    FrameStats Stats() const;

  private:
    static constexpr double kBinMs = 0.05;
    static constexpr std::size_t kBins = 4000;  // up to 200 ms; slower frames share the last

    std::array<std::uint32_t, kBins> histogram_{};
    std::size_t frames_ = 0;
    double totalMs_ = 0;
    double maxMs_ = 0;
};

}  // namespace platform
