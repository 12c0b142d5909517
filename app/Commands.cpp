/*
 * Declares the options that the commands share and keeps the table of functions that add the
 * commands. The table holds only function pointers, so a subcommand comes into being when the
 * caller goes through the span and calls them.
 */
#include "app/Commands.h"

#include <array>
#include <cstdint>
#include <limits>

#include "app/CodeCommand.h"
#include "app/CommandValidators.h"
#include "app/CrosscheckCommand.h"
#include "app/DailyCommand.h"
#include "app/FuzzCommand.h"
#include "app/GenerateCommand.h"
#include "app/HarnessCommand.h"
#include "app/LevelsCommand.h"
#include "app/PlayCommand.h"
#include "app/ProgressCommand.h"
#include "app/ReplayCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/SimulateCommand.h"
#include "app/SolveCommand.h"

namespace glissade {

namespace {

// A new command is its file and a line here.
constexpr std::array kCommands{
    &AddPlayCommand,     &AddLevelsCommand, &AddSimulateCommand,   &AddScreenshotCommand,
    &AddReplayCommand,   &AddFuzzCommand,   &AddCrosscheckCommand, &AddSolveCommand,
    &AddGenerateCommand, &AddDailyCommand,  &AddHarnessCommand,    &AddProgressCommand,
    &AddSettingsCommand, &AddCodeCommand,
};

}  // namespace

// Each option is bound to a field of common by reference, so common must live until the line has
// been parsed.
void AddCommonOptions(CLI::App& app, CommonOptions& common) {
    app.add_option("--data-dir", common.dataDir,
                   "Folder for the save game, settings and recordings\n"
                   "(default $XDG_DATA_HOME/glissade,\n"
                   "or ~/.local/share/glissade)")
        ->type_name("DIR");
    app.add_option("--reports", common.reports,
                   "Report settings (mail and log server)\n"
                   "(default reports.toml in the data folder)")
        ->type_name("FILE");
    // The check admits the full 32-bit range, 0 to 4294967295. Commands test whether the seed was
    // given at all, so 0 counts as a seed like another.
    app.add_option("--seed", common.seed, "Seed for the random generator, for repeatable runs")
        ->type_name("N")
        ->check(WholeNumber(std::numeric_limits<std::uint32_t>::min(),
                            std::numeric_limits<std::uint32_t>::max()));
}

// The table has static storage, so the span stays valid for the whole run.
std::span<const AddCommand> Commands() {
    return kCommands;
}

}  // namespace glissade
