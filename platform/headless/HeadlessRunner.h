#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Engine.h"

namespace platform {

// Runs the engine without a window: every frame advances game time by exactly 1/60 s
// and nothing sleeps, so a run is repeatable and as fast as the processor allows.
class HeadlessRunner {
  public:
    explicit HeadlessRunner(engine::Engine& engine) : engine_(engine) {}

    void RunFrames(std::uint64_t frames);
    // Runs until `done` holds or `maxFrames` have run; returns whether it held.
    bool RunUntil(const std::function<bool()>& done, std::uint64_t maxFrames);
    std::uint64_t FramesRun() const { return framesRun_; }

  private:
    void Frame();
    engine::Engine& engine_;
    std::uint64_t framesRun_ = 0;
};

}  // namespace platform
