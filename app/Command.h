#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <span>

#include "play/Options.h"

namespace glissade {

// Every mistake on the command line exits with this, as command-line tools conventionally
// do; a failure of the work itself exits with 1.
inline constexpr int kUsageError = 2;

// What a command is added to: the program's command line, the options every command shares
// (they hold what was typed once the line is parsed) and the arguments as typed, after the
// program's name.
struct CommandLine {
    CLI::App& app;
    const CommonOptions& common;
    std::span<char* const> arguments;
};

// A command added to the command line: its subcommand, with the options it declared, and
// what runs it once the line is parsed. The options live as long as `run` does.
struct Command {
    CLI::App* subcommand = nullptr;
    std::function<int()> run;
};

// Each command's file adds it with one of these (app/Commands.cpp lists them all).
using AddCommand = Command (*)(const CommandLine& line);

}  // namespace glissade
