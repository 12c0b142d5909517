#pragma once

#include <string>
#include <vector>

#include "app/Command.h"
#include "play/Options.h"

namespace glissade {

struct FuzzOptions {
    std::vector<std::string> levels;  // names from the catalogue; empty: every level
    int moves = 50;                   // random moves per level
    bool allDirections = false;       // any block any of the eight ways, not the player's rules
};

// Plays the levels headless with random moves and prints every problem found on standard
// output. 0 when none, 1 otherwise. The same seed plays the same moves.
int RunFuzz(const CommonOptions& common, const FuzzOptions& options);

// The fuzz command, on the command line.
Command AddFuzzCommand(const CommandLine& line);

}  // namespace glissade
