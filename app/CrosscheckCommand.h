#pragma once

#include <string>
#include <vector>

#include "app/Command.h"
#include "play/Options.h"

namespace glissade {

struct CrosscheckOptions {
    std::vector<std::string> levels;  // level names or files; empty: every level of the catalogue
    int moves = 200;                  // random moves per level
    bool allDirections = false;       // any block any of the eight ways, started straight on it
};

// Plays random moves on each level in the physics engine and in the board model side by
// side, comparing the two after every move, and stops a level at the first move after
// which they disagree: it prints the level, the moves so far as --flick arguments and
// every difference. A solved level starts over. 0 when they always agreed, 1 when they
// did not, 2 for a level that cannot be loaded or modelled.
int RunCrosscheck(const CommonOptions& common, const CrosscheckOptions& options);

// The crosscheck command, on the command line.
Command AddCrosscheckCommand(const CommandLine& line);

}  // namespace glissade
