#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "app/Command.h"
#include "play/Options.h"

namespace glissade {

struct GenerateOptions {
    std::string gadgets;  // gadget names, comma-separated; empty for plain boards
    std::string size = "7x9";
    int blocks = 2;
    int minPar = 2;
    int maxFirstMoves = 3;
    int minDeadEnds = 5;  // percent
    int count = 5;
    int tries = 200;
    std::size_t maxStates = 50'000;
    std::filesystem::path out = ".";
    std::string commandLine;  // as typed, noted in each file
};

// Makes random boards with the gadgets, keeps the most interesting and writes them as level
// files into `out`, one line each on standard output with its measures. Exits with 0 when it
// wrote at least one level, 3 when no board passed, 1 when it cannot write, 2 for options no
// board can meet.
int RunGenerate(const CommonOptions& common, const GenerateOptions& options);

// The generate command, on the command line.
Command AddGenerateCommand(const CommandLine& line);

}  // namespace glissade
