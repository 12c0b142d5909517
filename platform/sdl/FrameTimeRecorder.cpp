/*
 * Counts each frame time into a histogram bin and keeps a running sum and maximum, from which
 * Stats works out its figures.
 */
#include "platform/sdl/FrameTimeRecorder.h"

#include <algorithm>
#include <cmath>

namespace platform {

void FrameTimeRecorder::Record(double milliseconds) {
    // A negative double has no defined conversion to an unsigned index, so it counts as 0.
    milliseconds = std::max(0.0, milliseconds);
    const auto bin = static_cast<std::size_t>(milliseconds / kBinMs);
    ++histogram_[std::min(bin, kBins - 1)];
    ++frames_;
    totalMs_ += milliseconds;
    maxMs_ = std::max(maxMs_, milliseconds);
}

FrameStats FrameTimeRecorder::Stats() const {
    FrameStats stats;
    stats.frames = frames_;
    if (frames_ == 0)
        return stats;
    stats.meanMs = totalMs_ / static_cast<double>(frames_);
    stats.maxMs = maxMs_;
    // Nearest rank: the smallest time that at least 95 % of the frames did not exceed.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(frames_)));
    std::size_t seen = 0;
    for (std::size_t bin = 0; bin < kBins; ++bin) {
        seen += histogram_[bin];
        if (seen >= rank) {
            // The bin's upper edge stands for its frames, capped at the true maximum. The last bin
            // is open-ended, so the maximum stands in for its edge.
            stats.p95Ms =
                bin + 1 == kBins ? maxMs_ : std::min(maxMs_, static_cast<double>(bin + 1) * kBinMs);
            break;
        }
    }
    return stats;
}

}  // namespace platform
