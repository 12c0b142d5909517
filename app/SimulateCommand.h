#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Command.h"
#include "play/Options.h"

namespace glissade {

struct SimulateOptions {
    std::string level;                // a level file, or the name of one in the content folder
    std::vector<std::string> flicks;  // "X,Y,DX,DY"
    bool direct = false;  // start each move straight on the block, bypassing the player's rules
    std::optional<std::filesystem::path> record;  // write the recording of the flicks here
};

// Plays the flicks on the level headless and prints the final state as JSON. Squares
// are (column, row) of the level file's map, from the top left, from 0; a flick's
// direction (DX, DY) is in the same frame, so 0,1 moves down the map.
int RunSimulate(const CommonOptions& common, const SimulateOptions& options);

// The simulate command, on the command line.
Command AddSimulateCommand(const CommandLine& line);

}  // namespace glissade
