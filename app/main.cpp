#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>

#include "Version.h"
#include "app/CrosscheckCommand.h"
#include "app/FuzzCommand.h"
#include "app/GenerateCommand.h"
#include "app/HarnessCommand.h"
#include "app/LevelsCommand.h"
#include "app/Options.h"
#include "app/PlayCommand.h"
#include "app/ProgressCommand.h"
#include "app/ReplayCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/SimulateCommand.h"
#include "app/SolveCommand.h"
#include "content/LevelGenerator.h"

namespace {

// Every mistake on the command line exits with this, as command-line tools conventionally
// do; a failure of the work itself exits with 1.
constexpr int kUsageError = 2;

// CLI11's own validators describe themselves in its notation ("INT in [1 - 100]"); these
// say what they take in words, in the help and in the error alike.
template <typename Number>
CLI::Validator WholeNumber(Number least, Number most) {
    return CLI::Validator(
        [least, most](std::string& text) {
            Number value = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            if (error == std::errc() && end == text.data() + text.size() && value >= least &&
                value <= most)
                return std::string();
            return fmt::format("takes a whole number from {} to {}, not '{}'", least, most, text);
        },
        "");
}

// A number of positions the solver can keep in the memory this run may take; checked after
// WholeNumber.
CLI::Validator StatesThatFit() {
    return CLI::Validator(
        [](std::string& text) {
            std::size_t states = 0;
            std::from_chars(text.data(), text.data() + text.size(), states);
            return glissade::MaxStatesProblem(states);
        },
        "");
}

CLI::Validator Size() {
    return CLI::Validator([](std::string& text) { return glissade::SizeProblem(text); }, "");
}

CLI::Validator OnOff() {
    return CLI::Validator(
        [](std::string& text) {
            const std::optional<bool> on = glissade::ParseOnOff(text);
            if (!on)
                return fmt::format("takes on or off, not '{}'", text);
            text = *on ? "on" : "off";
            return std::string();
        },
        "");
}

CLI::Validator PngFile() {
    return CLI::Validator(
        [](std::string& text) {
            return glissade::IsPngFile(text) ? std::string() : std::string(glissade::kOnlyPng);
        },
        "");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace glissade;
    CLI::App app{"Glissade: a sliding-block puzzle game", "glissade"};
    app.get_formatter()->column_width(28);
    app.set_version_flag("--version", kApplicationVersion);
    app.require_subcommand(0, 1);
    app.fallthrough();

    CommonOptions common;
    app.add_option("--data-dir", common.dataDir,
                   "Folder for the save game, settings and recordings\n"
                   "(default $XDG_DATA_HOME/glissade,\n"
                   "or ~/.local/share/glissade)")
        ->type_name("DIR");
    app.add_option("--reports", common.reports,
                   "Report settings (mail and log server)\n"
                   "(default reports.toml in the data folder)")
        ->type_name("FILE");
    app.add_option("--seed", common.seed, "Seed for the random generator, for repeatable runs")
        ->type_name("N")
        ->check(WholeNumber(std::numeric_limits<std::uint32_t>::min(),
                            std::numeric_limits<std::uint32_t>::max()));

    PlayOptions play;
    CLI::App* playCommand =
        app.add_subcommand("play", "Play the game in a window (the default command)");
    playCommand->add_option("--level", play.level, "Open this level (a name or a level file)")
        ->type_name("LEVEL");
    playCommand->add_option("--size", play.size, "Window size; sides 16 to 8192 (default 1280x720)")
        ->type_name("WIDTHxHEIGHT")
        ->check(Size());
    playCommand->add_flag("--record", play.record, "Save each attempt's moves in the data folder");
    playCommand->add_flag("--fullscreen", play.fullscreen, "Start in full screen (F11 toggles)");
    playCommand
        ->add_option("--frames", play.frames,
                     "Quit after N frames (1 to 100000000), logging\nthe frame times")
        ->type_name("N")
        ->check(WholeNumber(1, 100000000));
    playCommand->footer(
        "Drag a block to flick it. R restarts the level, F11 toggles full screen,\n"
        "Escape quits. Without a display, run it under xvfb-run.");

    LevelsOptions levels;
    CLI::App* levelsCommand =
        app.add_subcommand("levels", "List the levels in play order, with their gadgets");
    levelsCommand
        ->add_option("--markdown", levels.markdown,
                     "Measure every level and write the level list\nas Markdown")
        ->type_name("FILE.md");
    levelsCommand
        ->add_option("--chart", levels.chart, "Write a chart of par through the game as SVG")
        ->type_name("FILE.svg");
    levelsCommand->footer(
        "docs/levels.md and its chart are made this way, never by hand:\n"
        "  glissade levels --markdown docs/levels.md --chart docs/levels-par.svg");

    SimulateOptions simulate;
    CLI::App* simulateCommand =
        app.add_subcommand("simulate", "Play flicks headless, print the outcome as JSON");
    simulateCommand
        ->add_option("LEVEL", simulate.level, "A level's name (see 'glissade levels') or file")
        ->type_name("")
        ->required();
    simulateCommand->add_option("--flick", simulate.flicks, "A move to play (repeatable)")
        ->type_name("X,Y,DX,DY");
    simulateCommand->add_option("--record", simulate.record, "Write the moves as a recording")
        ->type_name("FILE.json");
    simulateCommand->add_flag("--direct", simulate.direct,
                              "Skip the player's rules, as the testers do");
    simulateCommand->footer(
        "Squares are (column, row) of the level file's map: column from the left, row\n"
        "from the top, both from 0. A flick X,Y,DX,DY starts a move of the block on\n"
        "square (X, Y) in direction (DX, DY) in the same frame: 1,0 is right, 0,1 is\n"
        "down the map, 1,-1 is up and right. Each flick waits for the previous turn to\n"
        "end. The output's squares use the same frame; rotations are degrees\n"
        "counter-clockwise.\n"
        "\n"
        "Flicks follow the player's rules: a flick in a direction the block does not\n"
        "allow (none within 90 degrees), on a bot, or on a block with no moves left is\n"
        "listed under \"refused\" with the reason, and the block stays. --direct starts\n"
        "every move straight on the block instead.");

    ScreenshotOptions shot;
    CLI::App* screenshotCommand =
        app.add_subcommand("screenshot", "Render a level into a PNG file, with no display");
    screenshotCommand
        ->add_option("LEVEL", shot.scene, "A level's name or file, alone or as level:NAME")
        ->type_name("")
        ->required();
    screenshotCommand->add_option("--out", shot.out, "The PNG file to write")
        ->type_name("FILE.png")
        ->required()
        ->check(PngFile());
    screenshotCommand
        ->add_option("--size", shot.size, "Picture size; sides 16 to 8192 (default 1280x720)")
        ->type_name("WIDTHxHEIGHT")
        ->check(Size());
    screenshotCommand->add_flag("--leave", shot.leave,
                                "Leave the level after the flicks (shows the way out)");
    screenshotCommand->add_flag("--hint", shot.hint, "Ask for a hint after the flicks and show it");
    screenshotCommand
        ->add_option("--flick", shot.flicks, "A move to play first, as in simulate (repeatable)")
        ->type_name("X,Y,DX,DY");
    screenshotCommand
        ->add_option("--frames", shot.frames,
                     "Frames to run after the last flick starts,\n1 to 100000 (default 30)")
        ->type_name("N")
        ->check(WholeNumber(1, 100000));
    screenshotCommand
        ->add_option("--dpi", shot.dpi,
                     "The screen's density the game is told, dots an inch,\n"
                     "20 to 2000 (a phone's is about 400; default: the\n"
                     "display's)")
        ->type_name("N")
        ->check(WholeNumber(20, 2000));
    screenshotCommand
        ->add_option("--scheme", shot.scheme,
                     "Draw the level in this colour scheme instead of\nits own, from 0 (in the "
                     "order of schemes.toml)")
        ->type_name("N")
        ->check(WholeNumber(0, 999));
    screenshotCommand->footer(
        "Draws through SDL's offscreen driver, so it needs no display. The picture is\n"
        "taken N frames after the last flick starts.");

    std::vector<std::string> replayFiles;
    CLI::App* replayCommand =
        app.add_subcommand("replay", "Replay recordings headless, print what differs");
    replayCommand->add_option("FILE", replayFiles, "A recording file (repeatable)")
        ->type_name("")
        ->required();
    replayCommand->footer(
        "Each recording is replayed in its level, move by move, straight on the blocks\n"
        "(the player's rules are not asked), and every move must end where it ended when\n"
        "it was recorded: the moved block, its rotation and count, and every bot. The\n"
        "first difference in a recording is printed, with the recorded move as JSON.\n"
        "Exits with 0 when every recording replays as recorded, 1 otherwise.");

    FuzzOptions fuzz;
    CLI::App* fuzzCommand =
        app.add_subcommand("fuzz", "Play levels at random headless, print problems");
    fuzzCommand->add_option("--level", fuzz.levels, "Play this level (repeatable; default all)")
        ->type_name("NAME");
    fuzzCommand
        ->add_option("--moves", fuzz.moves, "Random moves per level, 1 to 100000 (default 50)")
        ->type_name("N")
        ->check(WholeNumber(1, 100000));
    fuzzCommand->add_flag("--all-directions", fuzz.allDirections,
                          "Move any block any of the eight ways, not\nonly as the player may");
    fuzzCommand->footer(
        "After every move the blocks must neither overlap nor stand off their squares or\n"
        "in a wall, a counted block must not lose a move it did not make, and the move\n"
        "must end. A block sent back and forth between two vortices for ever costs a\n"
        "quarter of the moves and the level starts over, as it does when it is solved\n"
        "or no block is left. The first problem of a level is printed.\n"
        "The same --seed plays the same moves; without one, the seed used is printed.\n"
        "Exits with 0 when no problem was found, 1 otherwise.");

    CrosscheckOptions crosscheck;
    CLI::App* crosscheckCommand =
        app.add_subcommand("crosscheck", "Play levels in the physics and the model, compare");
    crosscheckCommand
        ->add_option("--level", crosscheck.levels, "Play this level (repeatable; default all)")
        ->type_name("NAME");
    crosscheckCommand
        ->add_option("--moves", crosscheck.moves,
                     "Random moves per level, 1 to 100000 (default 200)")
        ->type_name("N")
        ->check(WholeNumber(1, 100000));
    crosscheckCommand->add_flag("--all-directions", crosscheck.allDirections,
                                "Move any block any of the eight ways, started\n"
                                "straight on it, not only as the player may");
    crosscheckCommand->footer(
        "After every move the two must agree on every block (square, rotation, count,\n"
        "polarity, directions), every bot and its heading, the painted squares, every\n"
        "pad's state, the move count and whether the level is complete. A level stops at\n"
        "the first move after which they part; the moves so far are printed as a\n"
        "simulate command that replays them in the physics. A solved level starts over.\n"
        "The same --seed plays the same moves; without one, the seed used is printed.\n"
        "Exits with 0 when they always agreed, 1 when they parted, 2 when a level\n"
        "cannot be loaded or modelled.");

    SolveOptions solve;
    CLI::App* solveCommand =
        app.add_subcommand("solve", "Find a level's shortest solution, or its statistics");
    solveCommand
        ->add_option("LEVEL", solve.level,
                     "A level's name or file (with --stats, default: every level)")
        ->type_name("");
    solveCommand
        ->add_option("--max-states", solve.maxStates,
                     "Positions the search may visit, 1 to 200000000 and\nwhat the memory "
                     "holds, about 250 bytes each\n(default 2000000)")
        ->type_name("N")
        ->check(WholeNumber(1, 200000000))
        ->check(StatesThatFit());
    CLI::Option* solveRecord =
        solveCommand
            ->add_option("--record", solve.record,
                         "Play the solution through the physics and write\nit as a recording")
            ->type_name("FILE.json");
    solveCommand
        ->add_flag("--stats", solve.stats,
                   "Print par, reachable positions, dead ends and\noptimal first moves instead")
        ->excludes(solveRecord);
    solveCommand->footer(
        "The search plays every sequence of flicks on the board model, breadth first, the\n"
        "bots answering each one, and stops at the first that completes the level: a\n"
        "shortest solution. It is printed as the --flick arguments of simulate, with its\n"
        "par (its number of moves), the positions explored and the time taken.\n"
        "--stats searches every position the level can reach: the dead ends are those\n"
        "from which it can no longer be completed, the first moves those that start a\n"
        "shortest solution.\n"
        "Exits with 0 when solved, 3 when there is no solution, 4 when the search\n"
        "stopped at --max-states or ran out of memory, 1 for a level that cannot be\n"
        "loaded.");

    // The command line, noted in the files generate writes so that a board can be made
    // again: an argument with spaces or a shell's special characters is quoted, and one
    // with a line break (which would end the note's comment) has it shown as \n.
    GenerateOptions generate;
    generate.commandLine = "glissade";
    for (int i = 1; i < argc; ++i) {
        std::string arg;
        for (const char c : std::string_view(argv[i]))
            arg += c == '\n'   ? std::string("\\n")
                   : c == '\'' ? std::string("'\\''")
                               : std::string(1, c);
        const bool plain =
            !arg.empty() && arg.find_first_of(" \t\"'\\$`!*?;&|<>()[]{}#~") == std::string::npos;
        generate.commandLine += plain ? " " + arg : " '" + arg + "'";
    }
    CLI::App* generateCommand =
        app.add_subcommand("generate", "Make random levels, keep the interesting ones");
    generateCommand
        ->add_option("--gadgets", generate.gadgets,
                     "Gadgets every level has and needs, comma-separated\n(default none)")
        ->type_name("KIND,...");
    generateCommand
        ->add_option("--size", generate.size,
                     "The map's columns x rows, the walled frame included,\n4 to 24 a side "
                     "(default 7x9)")
        ->type_name("WxH");
    generateCommand
        ->add_option(
            "--blocks", generate.blocks,
            fmt::format("Blocks the player flicks, 1 to {} (default 2)", kMaxGeneratedBlocks))
        ->type_name("N")
        ->check(WholeNumber(1, kMaxGeneratedBlocks));
    generateCommand
        ->add_option("--min-par", generate.minPar, "Keep levels with at least this par (default 2)")
        ->type_name("P")
        ->check(WholeNumber(1, 1000));
    generateCommand
        ->add_option("--max-first-moves", generate.maxFirstMoves,
                     "Keep levels with at most this many first moves\nof a shortest solution "
                     "(default 3)")
        ->type_name("N")
        ->check(WholeNumber(1, 1000));
    generateCommand
        ->add_option("--min-dead-ends", generate.minDeadEnds,
                     "Keep levels whose positions are at least this many\npercent dead ends "
                     "(default 5)")
        ->type_name("PERCENT")
        ->check(WholeNumber(0, 100));
    generateCommand
        ->add_option("--count", generate.count, "Levels to write, the best kept (default 5)")
        ->type_name("C")
        ->check(WholeNumber(1, 1000));
    generateCommand
        ->add_option("--tries", generate.tries, "Random boards to make and solve (default 200)")
        ->type_name("N")
        ->check(WholeNumber(1, 1000000));
    generateCommand
        ->add_option("--max-states", generate.maxStates,
                     "Positions one search may visit, up to what the\nmemory holds (about 250 "
                     "bytes each); a board\nwith more is dropped (default 50000)")
        ->type_name("N")
        ->check(WholeNumber(1, 200000000))
        ->check(StatesThatFit());
    generateCommand->add_option("--out", generate.out, "Folder for the level files (default .)")
        ->type_name("DIR");
    generateCommand->footer(
        "Each try draws a board: walls inside the frame, the blocks, as many targets as\n"
        "blocks and the gadgets' pads and blocks. The solver measures it, and it is kept\n"
        "when its par is at least --min-par, few first moves start a shortest solution,\n"
        "enough of its positions are dead ends, and every gadget listed is needed: taken\n"
        "away, the level cannot be solved or its par changes. The --count best by an\n"
        "interest score (par, dead ends, few first moves) are written as gen-SEED-N.toml\n"
        "with their par, ready for a title and hand finishing. The same --seed makes the\n"
        "same files; without one, the seed used is printed.\n"
        "Exits with 0 when it wrote a level, 3 when no board passed, 2 for options no\n"
        "board can meet, 4 when a search ran out of memory.");

    HarnessOptions harness;
    CLI::App* harnessCommand =
        app.add_subcommand("harness", "Run the whole test programme headless");
    harnessCommand
        ->add_option("--passes", harness.passes, "Passes to run, 1 to 100000 (default: no end)")
        ->type_name("N")
        ->check(WholeNumber(1, 100000));
    harnessCommand
        ->add_option("--recordings", harness.recordings,
                     "Folder with complete/, stress/, canary/ recordings")
        ->type_name("DIR");
    harnessCommand
        ->add_option("--report-minutes", harness.reportMinutes,
                     "Minutes of game time between problem reports, 1 to 1440")
        ->type_name("M")
        ->check(WholeNumber(1, 1440));
    harnessCommand->footer(
        "One pass replays the complete, stress and canary recordings, then plays the\n"
        "canary levels and every level at random, as the player may and any way.\n"
        "Problems are printed on standard output as they are found, and mailed every\n"
        "--report-minutes when reports.toml names a mail server. A level without a\n"
        "complete recording is a problem too. Without --passes it runs until stopped.\n"
        "Exits with 0 when no problem was found, 1 otherwise.");

    bool resetProgress = false;
    CLI::App* progressCommand =
        app.add_subcommand("progress", "Print the save game's statistics as CSV text");
    progressCommand->add_flag("--reset", resetProgress,
                              "Start a new game first (keeps the settings)");

    std::optional<std::string> sound;
    CLI::App* settingsCommand = app.add_subcommand("settings", "Print or change the settings");
    settingsCommand->add_option("--sound", sound, "Turn the sound on or off (in any case)")
        ->type_name("on|off")
        ->check(OnOff());

    app.footer("Without a command, 'play' runs. 'glissade COMMAND --help' tells more.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ExtrasError&) {
        fmt::print(stderr, "glissade: unknown command or argument '{}'; see 'glissade --help'\n",
                   app.remaining().empty() ? std::string() : app.remaining().front());
        return kUsageError;
    } catch (const CLI::ParseError& e) {
        // The help that lists the option at fault: the program's own options are not in a
        // command's help.
        const std::string_view message = e.what();
        std::string command = "glissade";
        const auto ownOption = [&](const CLI::Option* option) {
            return message.starts_with(option->get_name() + ":");
        };
        const auto own = app.get_options();
        if (std::none_of(own.begin(), own.end(), ownOption)) {
            for (const CLI::App* sub : app.get_subcommands())
                command += " " + sub->get_name();
        }
        fmt::print(stderr, "glissade: {}\nSee '{} --help'.\n", e.what(), command);
        return kUsageError;
    }

    try {
        if (*levelsCommand)
            return RunLevels(levels);
        if (*simulateCommand)
            return RunSimulate(common, simulate);
        if (*replayCommand)
            return RunReplay(common, replayFiles);
        if (*fuzzCommand)
            return RunFuzz(common, fuzz);
        if (*crosscheckCommand)
            return RunCrosscheck(common, crosscheck);
        if (*solveCommand) {
            if (!solve.stats && !solve.level) {
                fmt::print(stderr,
                           "glissade: solve needs a LEVEL (or --stats for every level)\n"
                           "See 'glissade solve --help'.\n");
                return kUsageError;
            }
            return RunSolve(common, solve);
        }
        if (*generateCommand)
            return RunGenerate(common, generate);
        if (*harnessCommand)
            return RunHarness(common, harness);
        if (*screenshotCommand)
            return RunScreenshot(common, shot);
        if (*progressCommand)
            return RunProgress(common, resetProgress);
        if (*settingsCommand)
            return RunSettings(common, sound);
        return RunPlay(common, play);
    } catch (const std::exception& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return 1;
    }
}
