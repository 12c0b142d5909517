/*
 * Runs the solver over one level or many and turns its findings into printed text and an exit
 * code. A run takes one of two ways: a single level is loaded, modelled, searched, printed and, if
 * asked, played through the physics into a recording; or a table is printed with one row for each
 * level. Both ways search the board model built from the level data, time the search with a steady
 * clock and tell a search that was cut short from a level proved to have no solution. The options
 * are filled while the command line is parsed, so they are read only when the command runs.
 */
#include "app/SolveCommand.h"

#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <new>
#include <vector>

#include "app/CommandValidators.h"
#include "content/BoardModelBuilder.h"
#include "content/Catalogue.h"
#include "content/ContentError.h"
#include "core/model/Solver.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "play/LevelLoading.h"
#include "play/Options.h"
#include "play/Recording.h"
#include "play/SolutionPlayback.h"
#include "progress/GameSession.h"

namespace glissade {

namespace {

using Clock = std::chrono::steady_clock;

// The clock is steady, so a change of the system time during a long search cannot distort the
// figure.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Short searches keep microseconds: 0.0123 gives "12.300 ms", while 1.5 gives "1.50 s".
std::string TimeText(double seconds) {
    if (seconds < 1.0)
        return fmt::format("{:.3f} ms", seconds * 1000.0);
    return fmt::format("{:.2f} s", seconds);
}

// Turns a content error into a printed message and an empty result, which both callers answer with
// exit code 1. Other exceptions pass through.
std::optional<BoardModel> ModelFor(const LevelData& level) {
    try {
        return BuildBoardModel(level);
    } catch (const ContentError& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return std::nullopt;
    }
}

// Shared by the single report and the table row, so both name the option that raises the limit.
std::string StoppedText(std::size_t states) {
    return fmt::format("search stopped after {} states; --max-states sets how many it may visit",
                       states);
}

// The level must be set, as it is dereferenced here without a test; the run function made in
// AddSolveCommand refuses a command line that has neither a level nor --stats.
int SolveOne(const CommonOptions& common, const SolveOptions& options) {
    std::optional<CommandLevel> loaded = LoadLevelForCommand(*options.level);
    if (!loaded)
        return 1;
    // A reference into loaded, which therefore has to live until the recording is done; name below
    // points into it too.
    const LevelData& level = loaded->level;
    const std::optional<BoardModel> model = ModelFor(level);
    if (!model)
        return 1;
    const std::string& name = level.reference.levelName;

    // The clock starts after loading and modelling, so the time printed is that of the search
    // alone.
    const Clock::time_point start = Clock::now();
    model::Solution solution;
    try {
        // Only running out of memory is caught: the search is then undecided, just as at the state
        // limit, and gives the same exit code.
        solution = model::Solve(model->layout, model->board, {.maxStates = options.maxStates});
    } catch (const std::bad_alloc&) {
        fmt::print(stderr, "glissade: {}: {}\n", name, OutOfMemoryText());
        return kSearchStopped;
    }
    const double seconds = SecondsSince(start);
    const std::string explored =
        fmt::format("states explored: {} in {}", solution.statesExplored, TimeText(seconds));
    // A block sent round vortices for ever, or more blocks than the model holds: the search
    // left those moves out, and a designer should know the level has them.
    const auto noteUnplayable = [&] {
        // Called for each outcome the search returns with, since moves left out bear on "no
        // solution" as much as on the par.
        if (solution.unplayableMoves > 0) {
            fmt::print(
                "note: {} move{} left out of the search: they never end, or make more "
                "blocks than a board holds\n",
                solution.unplayableMoves, solution.unplayableMoves == 1 ? "" : "s");
        }
    };

    if (!solution.solved) {
        // Exhausted means that the search used up its allowance of states, not that it saw them
        // all. It has to be tested before "no solution" is printed, which holds only for a search
        // that ran to its end.
        if (solution.exhausted) {
            fmt::print("{}: {} ({})\n", name, StoppedText(solution.statesExplored),
                       TimeText(seconds));
            noteUnplayable();
            return kSearchStopped;
        }
        fmt::print("{}: no solution; {} reachable states ({})\n", name, solution.statesExplored,
                   TimeText(seconds));
        noteUnplayable();
        return kNoSolution;
    }

    // Joined with single spaces, so two moves give "--flick A --flick B", with A and B standing
    // for their texts. The string stays empty when the level needs no move.
    std::string flicks;
    for (const std::string& f : FlickTexts(model->layout, model->board, solution.moves))
        flicks += (flicks.empty() ? "--flick " : " --flick ") + f;
    fmt::print("{}: solved\n", name);
    // The search is breadth first, so the number of moves found is the par; it is 0 for a level
    // that is complete from the start.
    fmt::print("par: {}\n", solution.moves.size());
    fmt::print("flicks: {}\n", flicks.empty() ? "none, the level is complete already" : flicks);
    fmt::print("{}\n", explored);
    noteUnplayable();
    // A par of 0 in the level data means that the file gives none, so there is nothing to compare.
    // The cast avoids comparing a signed number with an unsigned one.
    if (level.par != 0 && level.par != static_cast<int>(solution.moves.size()))
        fmt::print("note: the level file says par = {}\n", level.par);

    if (options.record) {
        const auto session = OpenSession(common);
        const std::shared_ptr<LevelRecorder> recorder = MakeRecorder(*session, false);
        // Works on a copy, so the recorder is attached for this playback and the loaded assets
        // keep their own setting. It must be in place before PlaySolution, or the moves would not
        // be recorded.
        GameAssets assets = loaded->assets;
        assets.levelRecorder = recorder;
        // Keeps the log's lines below Warning out while the level is played.
        engine::log::SetMinimumLevel(engine::log::Level::Warning);
        const Playback playback = PlaySolution(*session, assets, level, *model, solution.moves);
        // A disagreement is reported but does not end the command by itself; only a playback that
        // fails to complete the level stops the recording from being written.
        if (playback.disagreement)
            fmt::print(stderr, "glissade: {}\n", *playback.disagreement);
        if (!playback.complete) {
            fmt::print(stderr,
                       "glissade: the solution does not complete the level in the physics: {}; "
                       "no recording written\n",
                       playback.fault.value_or("unknown"));
            return 1;
        }
        // A completed level has started a fresh record: the finished one is the solution.
        const LevelRecording& recording = recorder->LatestWithMoves();
        try {
            // The solution is already printed by now, so a failed write costs the file and turns
            // the exit code into 1, but not the answer.
            engine::WriteFileAtomic(*options.record, RecordingToJson(recording));
        } catch (const std::exception& e) {
            fmt::print(stderr, "glissade: cannot write the recording {}: {}\n",
                       options.record->string(), e.what());
            return 1;
        }
        fmt::print("recording: {} ({} move{}, played through the physics)\n",
                   options.record->string(), recording.moves.size(),
                   recording.moves.size() == 1 ? "" : "s");
    }
    return 0;
}

// One row of the statistics table, or what stopped it.
int StatsRow(const std::string& levelOrFile, std::size_t maxStates, std::size_t nameWidth) {
    // Gives 1 for a level that cannot be loaded or modelled, kSearchStopped for a search cut
    // short, kNoSolution for an unsolvable level and 0 otherwise. Stats relies on the order of
    // these numbers.
    std::optional<CommandLevel> loaded = LoadLevelForCommand(levelOrFile);
    if (!loaded)
        return 1;
    const std::optional<BoardModel> model = ModelFor(loaded->level);
    if (!model)
        return 1;
    const std::string& name = loaded->level.reference.levelName;
    const Clock::time_point start = Clock::now();
    model::LevelStats stats;
    try {
        stats = model::Analyse(model->layout, model->board, {.maxStates = maxStates});
    } catch (const std::bad_alloc&) {
        // The row goes into the table as well as the error stream, so the level still has its line
        // there.
        fmt::print("{:<{}}  out of memory\n", name, nameWidth);
        fmt::print(stderr, "glissade: {}: {}\n", name, OutOfMemoryText());
        return kSearchStopped;
    }
    const double seconds = SecondsSince(start);
    // The counts are partial after a stop, so the row shows the number of states visited in place
    // of the columns.
    if (stats.exhausted) {
        fmt::print("{:<{}}  {}\n", name, nameWidth, StoppedText(stats.reachableStates));
        return kSearchStopped;
    }
    // An unsolvable level has no par to show, so stats.par is read only when solvable is set.
    const std::string par = stats.solvable ? fmt::format("{}", stats.par) : "none";
    std::string note;
    // The note appears when the file has no par or a different one: 5 in the file against 4 found
    // adds "(the file says par = 5)". A par given for an unsolvable level is noted too.
    if (loaded->level.par == 0)
        note = "  (no par in the file)";
    else if (!stats.solvable || loaded->level.par != stats.par)
        note = fmt::format("  (the file says par = {})", loaded->level.par);
    // The column widths repeat those of the heading printed in Stats; change both together.
    fmt::print("{:<{}}  {:>4}  {:>9}  {:>9}  {:>11}  {:>9}{}\n", name, nameWidth, par,
               stats.reachableStates, stats.deadEndStates, stats.optimalFirstMoves.size(),
               TimeText(seconds), note);
    return stats.solvable ? 0 : kNoSolution;
}

// Collects the names first, from the one level given or the whole catalogue, because the width of
// the first column must be known before the heading is printed.
int Stats(const SolveOptions& options) {
    std::vector<std::string> levels;
    if (options.level) {
        levels.push_back(*options.level);
    } else {
        std::optional<GameAssets> assets = LoadAssetsForCommand();
        if (!assets)
            return 1;
        try {
            const LevelManager catalogue =
                LoadCatalogue(assets->contentFolder,
                              static_cast<int>(assets->colorSchemeManager->colorSchemes.size()));
            for (const SceneReference& level : catalogue.levels)
                levels.push_back(level.levelName);
        } catch (const ContentError& e) {
            fmt::print(stderr, "glissade: {}\n", e.what());
            return 1;
        }
    }
    // Starts at the length of the heading "level"; a longest name of 12 characters widens the
    // column to 12.
    std::size_t width = 5;
    for (const std::string& level : levels)
        width = std::max(width, level.size());
    fmt::print("{:<{}}  {:>4}  {:>9}  {:>9}  {:>11}  {:>9}\n", "level", width, "par", "reachable",
               "dead ends", "first moves", "time");
    int worst = 0;
    for (const std::string& level : levels) {
        const int result = StatsRow(level, options.maxStates, width);
        if (result == 1)
            return 1;
        // Keeps the highest code: rows giving 0, 4 and 3 end in 4. A fault is returned at once
        // above, since its 1 would be hidden behind a later 3 or 4.
        worst = std::max(worst, result);
    }
    return worst;
}

}  // namespace

int RunSolve(const CommonOptions& common, const SolveOptions& options) {
    if (options.stats)
        return Stats(options);
    return SolveOne(common, options);
}

Command AddSolveCommand(const CommandLine& line) {
    // Shared, because the parser writes into these fields after this function has returned and the
    // run function reads them later still.
    auto options = std::make_shared<SolveOptions>();
    CLI::App* command =
        line.app.add_subcommand("solve", "Find a level's shortest solution, or its statistics");
    command
        ->add_option("LEVEL", options->level,
                     "A level's name or file (with --stats, default: every level)")
        ->type_name("");
    // At about 250 bytes each, the default of 2000000 positions takes some 500 MB and the upper
    // bound some 50 GB, hence the second check against the memory.
    command
        ->add_option("--max-states", options->maxStates,
                     "Positions the search may visit, 1 to 200000000 and\nwhat the memory "
                     "holds, about 250 bytes each\n(default 2000000)")
        ->type_name("N")
        ->check(WholeNumber(1, 200000000))
        ->check(StatesThatFit());
    // Kept so that --stats can exclude it: the statistics do not read the recording's path.
    CLI::Option* solveRecord =
        command
            ->add_option("--record", options->record,
                         "Play the solution through the physics and write\nit as a recording")
            ->type_name("FILE.json");
    command
        ->add_flag("--stats", options->stats,
                   "Print par, reachable positions, dead ends and\noptimal first moves instead")
        ->excludes(solveRecord);
    command->footer(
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
    // The common options are captured by reference and must outlive the command; the solve options
    // are kept alive by the captured pointer.
    return {command, [&common = line.common, options] {
                if (!options->stats && !options->level) {
                    fmt::print(stderr,
                               "glissade: solve needs a LEVEL (or --stats for every level)\n"
                               "See 'glissade solve --help'.\n");
                    return kUsageError;
                }
                return RunSolve(common, *options);
            }};
}

}  // namespace glissade
