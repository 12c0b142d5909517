#include "app/GenerateCommand.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <new>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "app/LevelLoading.h"
#include "app/Options.h"
#include "content/LevelGenerator.h"
#include "engine/io/Files.h"

namespace glissade {

namespace {

constexpr int kUsageError = 2;
// As solve does when its search runs out of memory.
constexpr int kOutOfMemory = 4;
constexpr int kNothingKept = 3;

std::optional<std::vector<PuzzleGadget>> ParseGadgets(std::string_view text) {
    std::vector<PuzzleGadget> gadgets;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view name = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (name.empty())
            continue;
        const std::optional<PuzzleGadget> gadget = PuzzleGadgetNamed(name);
        if (!gadget) {
            fmt::print(stderr, "glissade: unknown gadget '{}' (known: {})\n", name,
                       fmt::join(kPuzzleGadgetNames, ", "));
            return std::nullopt;
        }
        gadgets.push_back(*gadget);
    }
    return gadgets;
}

}  // namespace

int RunGenerate(const CommonOptions& common, const GenerateOptions& options) {
    GeneratorOptions generator;
    const std::optional<std::vector<PuzzleGadget>> gadgets = ParseGadgets(options.gadgets);
    if (!gadgets)
        return kUsageError;
    generator.gadgets = *gadgets;
    if (!ParseWidthByHeight(options.size, generator.width, generator.height)) {
        fmt::print(stderr, "glissade: --size takes columns x rows, such as 7x9, not '{}'\n",
                   options.size);
        return kUsageError;
    }
    generator.blocks = options.blocks;
    generator.minPar = options.minPar;
    generator.maxFirstMoves = options.maxFirstMoves;
    generator.minDeadEndPercent = options.minDeadEnds;
    generator.count = options.count;
    generator.tries = options.tries;
    generator.maxStates = options.maxStates;
    std::optional<GameAssets> assets = LoadAssetsForCommand();
    if (!assets)
        return 1;
    generator.schemeCount = static_cast<int>(assets->colorSchemeManager->colorSchemes.size());
    // A run without a seed picks one and says which, so that a board worth keeping can be
    // made again.
    generator.seed = common.seed ? *common.seed : std::random_device{}();
    if (!common.seed)
        fmt::print(stderr, "glissade: generate with --seed {}\n", generator.seed);
    if (const std::string problem = GeneratorProblem(generator); !problem.empty()) {
        fmt::print(stderr, "glissade: {}\n", problem);
        return kUsageError;
    }
    generator.command = options.commandLine;
    if (!common.seed)
        generator.command += fmt::format(" --seed {}", generator.seed);

    const auto start = std::chrono::steady_clock::now();
    GeneratorResult result;
    try {
        result = GenerateLevels(generator);
    } catch (const std::bad_alloc&) {
        fmt::print(stderr, "glissade: {}\n", OutOfMemoryText());
        return kOutOfMemory;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::error_code error;
    std::filesystem::create_directories(options.out, error);
    std::size_t written = 0;
    for (const GeneratedLevel& level : result.levels) {
        const std::filesystem::path file = options.out / (level.name + ".toml");
        // The same seed makes the same names: a file already there may be one a designer is
        // finishing by hand, and is left as it is.
        if (std::filesystem::exists(file, error)) {
            fmt::print("{}  left as it is: {} is there already\n", level.name, file.string());
            continue;
        }
        try {
            engine::WriteFileAtomic(file, level.text);
        } catch (const std::exception& e) {
            fmt::print(stderr, "glissade: cannot write {}: {}\n", file.string(), e.what());
            return 1;
        }
        ++written;
        fmt::print(
            "{}  par {:>2}  positions {:>6}  dead ends {:>3.0f}%  first moves {}  score {:.2f}  "
            "(board {})  {}\n",
            level.name, level.par, level.reachableStates, level.DeadEndShare() * 100,
            level.optimalFirstMoves, level.score, level.candidate, file.string());
    }
    fmt::print(
        "{} boards in {:.2f} s ({:.0f} a second): {} solvable, {} too big to search, {} "
        "interesting, {} written\n",
        result.tried, seconds, seconds > 0 ? result.tried / seconds : 0.0, result.solvable,
        result.tooBig, result.interesting, written);
    if (result.levels.empty()) {
        fmt::print(stderr,
                   "glissade: no board passed; try more --tries, a lower --min-par, or another "
                   "--seed\n");
        return kNothingKept;
    }
    return 0;
}

}  // namespace glissade
