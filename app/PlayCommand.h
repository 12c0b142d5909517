#pragma once

#include <optional>
#include <string>

#include "app/Command.h"
#include "play/Options.h"

namespace glissade {

struct PlayOptions {
    std::optional<std::string> level;
    std::optional<std::string> code;  // a level code to play instead
    std::string size = "1280x720";
    bool fullscreen = false;
    // Quit after this many frames, for measuring the frame time of a real window.
    std::optional<int> frames;
    // Write each finished attempt to the data folder as a recording.
    bool record = false;
};

// The game in a window: R restarts the level, F11 toggles full screen, Escape quits.
int RunPlay(const CommonOptions& common, const PlayOptions& options);

// The play command, on the command line.
Command AddPlayCommand(const CommandLine& line);

}  // namespace glissade
