#pragma once

#include <span>

#include "app/Command.h"

namespace glissade {

// The options every command understands, on the program's command line.
void AddCommonOptions(CLI::App& app, CommonOptions& common);

// Every command of the desktop program, in the order the help lists them; the first, play,
// runs when the command line names none.
std::span<const AddCommand> Commands();

}  // namespace glissade
