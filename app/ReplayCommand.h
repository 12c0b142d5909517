#pragma once

#include <string>
#include <vector>

#include "app/Command.h"
#include "play/Options.h"

namespace glissade {

// Replays recording files headless, each in its level, and prints every problem found on
// standard output. 0 when every recording replays as recorded, 1 otherwise (a file that is
// no recording included).
int RunReplay(const CommonOptions& common, const std::vector<std::string>& files);

// The replay command, on the command line.
Command AddReplayCommand(const CommandLine& line);

}  // namespace glissade
