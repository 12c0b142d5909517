/*
 * Plays levels at random without a window and prints the problems that turn up. A seed is settled
 * first, then the test run is opened, the level names are looked up in its catalogue, and each
 * level is tested under a limit of frames. Problems gather in the run across all levels, so one
 * bad level does not keep the rest from being played.
 */
#include "app/FuzzCommand.h"

#include <fmt/format.h>

#include <memory>
#include <random>

#include "app/CommandValidators.h"
#include "app/HeadlessTestRun.h"
#include "engine/core/Engine.h"
#include "play/LevelLoading.h"
#include "testing/LevelPlayer.h"
#include "testing/LevelPlayerFuzz.h"

namespace glissade {

namespace {

// The longest a level's test may take: per move one frame to start it, the longest
// end-of-move wait and a reload. The tester always finishes within this; running out is
// a fault of the tester, reported rather than waited on.
std::uint64_t MostFrames(int moves) {
    // In seconds: every poll used up, two load times and one second to spare.
    const double perMove =
        LevelPlayer::kMostPolls * LevelPlayer::kPollSeconds + 2 * LevelPlayer::kLoadSeconds + 1;
    // The load times and two seconds in front are added once, however many moves there are. The
    // sum is in seconds and 60 frames make one, so a move that may take 5 seconds adds 300 frames.
    return static_cast<std::uint64_t>(
        (2 * LevelPlayer::kLoadSeconds + 2 + perMove * static_cast<double>(moves)) * 60.0);
}

// Lists names as in a sentence: one gives 'a', two give 'a' or 'b', three give 'a', 'b' or 'c'.
// The first name is tested for before the last, so a single one gets no "or".
std::string Quoted(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += fmt::format("{}'{}'",
                            i == 0                  ? ""
                            : i + 1 == names.size() ? " or "
                                                    : ", ",
                            names[i]);
    return text;
}

}  // namespace

int RunFuzz(const CommonOptions& given, const FuzzOptions& options) {
    // A run without a seed picks one and says which, so that a problem it finds can be
    // played again.
    CommonOptions common = given;
    // The seed must be settled before the run is opened, because the run is given these options.
    if (!common.seed) {
        common.seed = std::random_device{}();
        fmt::print(stderr, "glissade: fuzz with --seed {}\n", *common.seed);
    }
    const auto run = HeadlessTestRun::Open(common);
    if (!run)
        return 1;
    const LevelManager& catalogue = run->Catalogue();

    std::vector<SceneReference> levels;
    if (options.levels.empty()) {
        levels = catalogue.levels;
    } else {
        // Holds the names in the catalogue's order, so that the position of a name found here is
        // also the position of its level.
        std::vector<std::string> names;
        for (const SceneReference& level : catalogue.levels)
            names.push_back(level.levelName);
        for (const std::string& name : options.levels) {
            const auto found = std::find(names.begin(), names.end(), name);
            // An unknown name ends the command before any level is played, with similar names
            // offered where there are some.
            if (found == names.end()) {
                const std::vector<std::string> near = NearNames(name, names);
                fmt::print(stderr, "glissade: no level named '{}' in the catalogue{}\n", name,
                           near.empty() ? "" : fmt::format("; did you mean {}?", Quoted(near)));
                return 1;
            }
            levels.push_back(catalogue.levels[static_cast<std::size_t>(found - names.begin())]);
        }
    }

    LevelPlayerFuzz& fuzz = run->Fuzz();
    // The same number of moves also sets the frame limit below; the two must stay in step, or a
    // long test would be cut off and reported as unfinished.
    fuzz.MoveCount = options.moves;
    const bool followRules = !options.allDirections;
    for (const SceneReference& level : levels) {
        // A false result means that the test did not finish within its frames. That is logged as a
        // problem of this level, and the loop goes on to the next.
        if (!run->RunTest(fuzz.TestLevel(*run, level, followRules, false),
                          MostFrames(options.moves))) {
            run->LogProblem(
                LevelPlayerFuzz::ProblemText(level, followRules, "The random play did not finish"));
        }
    }
    // The time is frames run times the length of a headless frame, so it is time in the game and
    // not the time the user waited.
    fmt::print(stderr, "glissade: fuzz played {} level{} for {:.0f} game seconds: {} problem{}\n",
               levels.size(), levels.size() == 1 ? "" : "s",
               static_cast<double>(run->FramesRun()) * engine::Time::kHeadlessFrame,
               run->Problems().size(), run->Problems().size() == 1 ? "" : "s");
    return PrintProblems(run->Problems());
}

Command AddFuzzCommand(const CommandLine& line) {
    auto options = std::make_shared<FuzzOptions>();
    CLI::App* command =
        line.app.add_subcommand("fuzz", "Play levels at random headless, print problems");
    command->add_option("--level", options->levels, "Play this level (repeatable; default all)")
        ->type_name("NAME");
    command
        ->add_option("--moves", options->moves, "Random moves per level, 1 to 100000 (default 50)")
        ->type_name("N")
        ->check(WholeNumber(1, 100000));
    command->add_flag("--all-directions", options->allDirections,
                      "Move any block any of the eight ways, not\nonly as the player may");
    command->footer(
        "After every move the blocks must neither overlap nor stand off their squares or\n"
        "in a wall, a counted block must not lose a move it did not make, and the move\n"
        "must end. A block sent back and forth between two vortices for ever costs a\n"
        "quarter of the moves and the level starts over, as it does when it is solved\n"
        "or no block is left. The first problem of a level is printed.\n"
        "The same --seed plays the same moves; without one, the seed used is printed.\n"
        "Exits with 0 when no problem was found, 1 otherwise.");
    // The seed and the other common options are read through the reference when the command runs,
    // so their owner must outlive this closure.
    return {command, [&common = line.common, options] { return RunFuzz(common, *options); }};
}

}  // namespace glissade
