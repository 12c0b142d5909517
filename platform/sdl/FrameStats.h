#pragma once

#include <cstddef>

namespace platform {

// CPU time spent on update and drawing per frame, without the wait for the display.
struct FrameStats {
    std::size_t frames = 0;
    double meanMs = 0;
    double p95Ms = 0;
    double maxMs = 0;
};

}  // namespace platform
