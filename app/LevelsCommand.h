#pragma once

#include <filesystem>
#include <optional>

#include "app/Command.h"

namespace glissade {

struct LevelsOptions {
    std::optional<std::filesystem::path> markdown;  // write the level list as Markdown here
    std::optional<std::filesystem::path> chart;     // write the par chart as SVG here
};

// The command that keeps the project's level list up to date.
inline constexpr const char* kLevelDocsCommand =
    "glissade levels --markdown docs/levels.md --chart docs/levels-par.svg";

// Prints the catalogue's levels in play order as a table: name, title, stage and the
// gadgets each uses. With `markdown` or `chart`, measures every level with the solver and
// writes the level list and the chart of par through the game instead.
int RunLevels(const LevelsOptions& options = {});

// The levels command, on the command line.
Command AddLevelsCommand(const CommandLine& line);

}  // namespace glissade
