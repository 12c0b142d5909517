#include "app/FuzzCommand.h"

#include <fmt/format.h>

#include <random>

#include "app/HeadlessTestRun.h"
#include "app/LevelLoading.h"
#include "engine/core/Engine.h"
#include "testing/LevelPlayer.h"
#include "testing/LevelPlayerFuzz.h"

namespace glissade {

namespace {

// The longest a level's test may take: per move one frame to start it, the longest
// end-of-move wait and a reload. The tester always finishes within this; running out is
// a fault of the tester, reported rather than waited on.
std::uint64_t MostFrames(int moves) {
    const double perMove =
        LevelPlayer::kMostPolls * LevelPlayer::kPollSeconds + 2 * LevelPlayer::kLoadSeconds + 1;
    return static_cast<std::uint64_t>(
        (2 * LevelPlayer::kLoadSeconds + 2 + perMove * static_cast<double>(moves)) * 60.0);
}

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
        std::vector<std::string> names;
        for (const SceneReference& level : catalogue.levels)
            names.push_back(level.levelName);
        for (const std::string& name : options.levels) {
            const auto found = std::find(names.begin(), names.end(), name);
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
    fuzz.MoveCount = options.moves;
    const bool followRules = !options.allDirections;
    for (const SceneReference& level : levels) {
        if (!run->RunTest(fuzz.TestLevel(*run, level, followRules, false),
                          MostFrames(options.moves))) {
            run->LogProblem(
                LevelPlayerFuzz::ProblemText(level, followRules, "The random play did not finish"));
        }
    }
    fmt::print(stderr, "glissade: fuzz played {} level{} for {:.0f} game seconds: {} problem{}\n",
               levels.size(), levels.size() == 1 ? "" : "s",
               static_cast<double>(run->FramesRun()) * engine::Time::kHeadlessFrame,
               run->Problems().size(), run->Problems().size() == 1 ? "" : "s");
    return PrintProblems(run->Problems());
}

}  // namespace glissade
