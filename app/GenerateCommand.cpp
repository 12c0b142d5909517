/*
 * Turns the generate command's options into a request to the level generator, runs it and writes
 * the levels it gives back as TOML files. The options are checked first, and bad ones end the run
 * before a board is drawn. Generating is done in full before the first file is written, so a
 * search that runs out of memory leaves no files behind. Measures and totals go to standard
 * output; faults and a seed picked by the run itself go to standard error, so the two can be
 * redirected apart.
 */
#include "app/GenerateCommand.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "app/CommandValidators.h"
#include "content/LevelGenerator.h"
#include "engine/io/Files.h"
#include "play/LevelLoading.h"
#include "play/Options.h"

namespace glissade {

namespace {

// As solve does when its search runs out of memory.
constexpr int kOutOfMemory = 4;
// Tells a run that worked but kept no board from one that failed with 1.
constexpr int kNothingKept = 3;

// Splits the list at its commas and looks each name up. An empty list gives an empty vector, a
// plain board, while an unknown name gives nullopt, so the caller must test the optional and not
// the vector. Empty parts are skipped: "a,,b," reads as a and b. A name given twice is kept twice.
std::optional<std::vector<PuzzleGadget>> ParseGadgets(std::string_view text) {
    std::vector<PuzzleGadget> gadgets;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view name = text.substr(0, comma);
        // The last name has no comma after it, and the rest must then be made empty by hand: npos
        // + 1 wraps round to 0, which would give the same text again and loop without end.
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

// Works in a fixed order: parse the options, load the assets for the number of colour schemes,
// settle the seed, have the whole request checked, generate, write. The check needs the scheme
// count and the seed filled in, so it comes after both.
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
    // The command noted with the levels has to repeat this run. When the seed was picked here it
    // is not among the typed arguments and is added; a typed one is there already and must not
    // appear twice.
    generator.command = options.commandLine;
    if (!common.seed)
        generator.command += fmt::format(" --seed {}", generator.seed);

    // Only the generating is timed. A steady clock is used because the system clock may be set
    // back or forward during a long run.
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

    // With an error_code these calls report a failure instead of throwing. The run goes on to the
    // writes, where an exception ends it with 1.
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
        // A failed write stops the run at once. Files written before it stay, and the closing
        // totals are not printed.
        try {
            engine::WriteFileAtomic(file, level.text);
        } catch (const std::exception& e) {
            fmt::print(stderr, "glissade: cannot write {}: {}\n", file.string(), e.what());
            return 1;
        }
        ++written;
        // The dead end share is a fraction, so 0.25 is shown as 25%. The fixed widths keep the
        // columns in line from one level to the next.
        fmt::print(
            "{}  par {:>2}  positions {:>6}  dead ends {:>3.0f}%  first moves {}  score {:.2f}  "
            "(board {})  {}\n",
            level.name, level.par, level.reachableStates, level.DeadEndShare() * 100,
            level.optimalFirstMoves, level.score, level.candidate, file.string());
    }
    // The speed is boards tried, not boards kept: 200 tries in 4 s are 50 a second. A run too
    // short for the clock to measure shows 0 instead of dividing by zero.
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

// Runs before the command line is parsed. The parser later writes into `options`, which is shared
// with the returned function so that it outlives this one and holds the parsed values by the time
// the command runs.
Command AddGenerateCommand(const CommandLine& line) {
    auto options = std::make_shared<GenerateOptions>();
    // The command line, noted in the files generate writes so that a board can be made
    // again: an argument with spaces or a shell's special characters is quoted, and one
    // with a line break (which would end the note's comment) has it shown as \n.
    options->commandLine = "glissade";
    for (const char* argument : line.arguments) {
        std::string arg;
        // A single quote cannot stand inside single quotes in a shell, so it closes them, adds an
        // escaped quote and opens them again: it's becomes it'\''s here and 'it'\''s' once wrapped
        // below.
        for (const char c : std::string_view(argument))
            arg += c == '\n'   ? std::string("\\n")
                   : c == '\'' ? std::string("'\\''")
                               : std::string(1, c);
        // An empty argument is quoted too, as '', or it would vanish from the noted command and
        // the option before it would take the next word as its value. A changed line break
        // contains a backslash, so it ends up quoted as well.
        const bool plain =
            !arg.empty() && arg.find_first_of(" \t\"'\\$`!*?;&|<>()[]{}#~") == std::string::npos;
        options->commandLine += plain ? " " + arg : " '" + arg + "'";
    }
    CLI::App* command =
        line.app.add_subcommand("generate", "Make random levels, keep the interesting ones");
    // The defaults named in these help texts are written by hand, while the values come from
    // GenerateOptions: change both together.
    command
        ->add_option("--gadgets", options->gadgets,
                     "Gadgets every level has and needs, comma-separated\n(default none)")
        ->type_name("KIND,...");
    command
        ->add_option("--size", options->size,
                     "The map's columns x rows, the walled frame included,\n4 to 24 a side "
                     "(default 7x9)")
        ->type_name("WxH");
    command
        ->add_option(
            "--blocks", options->blocks,
            fmt::format("Blocks the player flicks, 1 to {} (default 2)", kMaxGeneratedBlocks))
        ->type_name("N")
        ->check(WholeNumber(1, kMaxGeneratedBlocks));
    command
        ->add_option("--min-par", options->minPar, "Keep levels with at least this par (default 2)")
        ->type_name("P")
        ->check(WholeNumber(1, 1000));
    command
        ->add_option("--max-first-moves", options->maxFirstMoves,
                     "Keep levels with at most this many first moves\nof a shortest solution "
                     "(default 3)")
        ->type_name("N")
        ->check(WholeNumber(1, 1000));
    command
        ->add_option("--min-dead-ends", options->minDeadEnds,
                     "Keep levels whose positions are at least this many\npercent dead ends "
                     "(default 5)")
        ->type_name("PERCENT")
        ->check(WholeNumber(0, 100));
    command->add_option("--count", options->count, "Levels to write, the best kept (default 5)")
        ->type_name("C")
        ->check(WholeNumber(1, 1000));
    command->add_option("--tries", options->tries, "Random boards to make and solve (default 200)")
        ->type_name("N")
        ->check(WholeNumber(1, 1000000));
    // The value has to pass both checks, the fixed range and then what the memory can hold.
    command
        ->add_option("--max-states", options->maxStates,
                     "Positions one search may visit, up to what the\nmemory holds (about 250 "
                     "bytes each); a board\nwith more is dropped (default 50000)")
        ->type_name("N")
        ->check(WholeNumber(1, 200000000))
        ->check(StatesThatFit());
    command->add_option("--out", options->out, "Folder for the level files (default .)")
        ->type_name("DIR");
    command->footer(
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
    // `common` is kept by reference, so the object behind the command line must still exist when
    // the command runs.
    return {command, [&common = line.common, options] { return RunGenerate(common, *options); }};
}

}  // namespace glissade
