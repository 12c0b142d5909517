#pragma once

#include <optional>
#include <string>

#include "app/Command.h"
#include "play/Options.h"

namespace glissade {

// Prints the save game's statistics as comma-separated text, the level rows under a
// header naming their columns; with `reset`, starts a new game first.
int RunProgress(const CommonOptions& common, bool reset);

// Prints the sound setting, or changes it ("on" or "off", in any case) and saves it.
int RunSettings(const CommonOptions& common, const std::optional<std::string>& sound);

// The progress command, on the command line.
Command AddProgressCommand(const CommandLine& line);

// The settings command, on the command line.
Command AddSettingsCommand(const CommandLine& line);

}  // namespace glissade
