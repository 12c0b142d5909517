#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/Options.h"

namespace glissade {

struct PlayOptions {
    std::optional<std::string> level;
    std::uint64_t frames = 600;
};

// Starts the game. There is no window front-end yet: this runs the start scene headless
// for the given number of frames and reports how fast the frame loop ran.
int RunPlay(const CommonOptions& common, const PlayOptions& options);

}  // namespace glissade
