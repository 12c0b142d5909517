#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Command.h"
#include "play/Options.h"

namespace glissade {

struct SolveOptions {
    std::optional<std::string> level;  // a level file or name; with --stats, empty for all
    std::size_t maxStates = 2'000'000;
    std::optional<std::filesystem::path> record;  // write the solution as a recording here
    bool stats = false;
};

// Exit codes beside 0 (solved), 1 (a fault) and 2 (a bad command line).
inline constexpr int kNoSolution = 3;
inline constexpr int kSearchStopped = 4;

// Finds a shortest solution of a level on the board model and prints it as --flick
// arguments with its par, the positions searched and the time taken; with `record`, plays it
// through the physics and writes the recording. With `stats`, prints each level's par,
// reachable positions, dead ends and optimal first moves instead.
int RunSolve(const CommonOptions& common, const SolveOptions& options);

// The solve command, on the command line.
Command AddSolveCommand(const CommandLine& line);

}  // namespace glissade
