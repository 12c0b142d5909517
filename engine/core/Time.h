#pragma once

#include <cstdint>

namespace engine {

// Game time as the frame loop advances it.
struct Time {
    static constexpr double kPhysicsStep = 0.02;
    static constexpr double kHeadlessFrame = 1.0 / 60.0;

    std::uint64_t frame = 0;  // number of the frame being run (first frame is 1)
    double now = 0;           // game seconds at this frame
    double deltaTime = 0;     // game seconds since the previous frame
    std::uint64_t physicsSteps = 0;
    bool inPhysicsStep = false;

    double PhysicsTime() const { return static_cast<double>(physicsSteps) * kPhysicsStep; }
};

}  // namespace engine
