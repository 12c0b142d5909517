#pragma once

#include <optional>
#include <string>

#include "app/Command.h"

namespace glissade {

struct CodeOptions {
    std::optional<std::string> level;   // print this level's code
    std::optional<std::string> decode;  // or write the level of this code
    std::optional<std::string> out;     // to this level file
};

// Prints a level's code, or writes the level file of a code. Exit 0, 1 for a level or code
// that cannot be read or a file that cannot be written.
int RunCode(const CodeOptions& options);

Command AddCodeCommand(const CommandLine& line);

}  // namespace glissade
