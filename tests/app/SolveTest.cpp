// The solver against the physics: every shipped level's par is what the solver finds, and
// the solution it finds completes the level when played in a real level scene. Small boards
// pin down the searches that need a bot's move or a chain of vortices, and the solve
// command's output, exit codes and recordings.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/SolveCommand.h"
#include "content/BoardModelBuilder.h"
#include "content/Catalogue.h"
#include "core/model/Solver.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "play/LevelLoading.h"
#include "play/Options.h"
#include "play/SolutionPlayback.h"
#include "progress/GameSession.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/RunGlissade.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// The loaders are given the number of schemes in the shipped assets, so the tests need no change
// when a scheme is added.
int SchemeCount() {
    return static_cast<int>(ShippedAssets().colorSchemeManager->colorSchemes.size());
}

// Solves the level, checks the solution's length, and plays it through the physics.
void SolveAndPlay(const LevelData& level, int par) {
    // The solution's moves name blocks of this model, so the same model is handed to the playback
    // below.
    const BoardModel model = BuildBoardModel(level);
    const model::Solution solution = model::Solve(model.layout, model.board);
    // A failed ASSERT returns from this helper only. The caller's loop goes on to its next level,
    // whose name SCOPED_TRACE adds to the messages.
    ASSERT_TRUE(solution.solved);
    EXPECT_EQ(static_cast<int>(solution.moves.size()), par);

    // Analyse must agree with Solve on both solvability and length, since the command shows the
    // par in its table as well as with a solution.
    const model::LevelStats stats = model::Analyse(model.layout, model.board);
    EXPECT_TRUE(stats.solvable);
    EXPECT_EQ(stats.par, par);
    // Calling front on an empty vector is undefined, so a solution without moves has to stop here.
    ASSERT_FALSE(solution.moves.empty());
    const model::Move first = solution.moves.front();
    // A level may have several equally short solutions, so the first move need only be among the
    // optimal ones, matched by block and direction.
    EXPECT_TRUE(std::any_of(stats.optimalFirstMoves.begin(), stats.optimalFirstMoves.end(),
                            [&](const model::Move& m) {
                                return m.block == first.block && m.direction == first.direction;
                            }))
        << "the solution's first move is not among the optimal first moves";

    // Playing every level through the physics would otherwise fill the test output with routine
    // messages.
    engine::log::SetMinimumLevel(engine::log::Level::Warning);
    // The folder is declared before the session so that it is destroyed after it.
    TempFolder folder;
    GameSession session(folder.Path(), 1);
    const Playback playback = PlaySolution(session, ShippedAssets(), level, model, solution.moves);
    EXPECT_EQ(playback.movesPlayed, par);
    // The optional is read only when the check fails, and it then holds a value. The same goes for
    // the fault below.
    EXPECT_FALSE(playback.disagreement) << *playback.disagreement;
    EXPECT_FALSE(playback.fault) << *playback.fault;
    EXPECT_TRUE(playback.complete);
}

TEST(Solve, EveryCatalogueLevelHasTheSolversParAndItsSolutionCompletesInThePhysics) {
    const LevelManager catalogue = LoadCatalogue(ShippedAssets().contentFolder, SchemeCount());
    // A lower bound lets levels be added, while an empty or shortened catalogue cannot pass by
    // skipping the loop.
    ASSERT_GE(catalogue.levels.size(), 16u);
    for (const SceneReference& reference : catalogue.levels) {
        SCOPED_TRACE(reference.levelName);
        const LevelData level = LoadNamedLevel(ShippedAssets(), reference.levelName);
        // A par of 0 means the file gives none. This ASSERT is in the test body, so it ends the
        // whole loop, unlike those inside SolveAndPlay.
        ASSERT_GT(level.par, 0) << "the level file gives no par; 'glissade solve "
                                << reference.levelName << "' finds it";
        SolveAndPlay(level, level.par);
    }
}

TEST(Solve, FindsSolutionsThatNeedABotOrAChainOfVortices) {
    struct Case {
        const char* what;
        const char* map;
        int par;
    };
    // In the second map d rises from (4, 3) to (4, 1). The bot, heading right from (1, 1), stops
    // against it at (3, 1) and turns -90 degrees to face down. Then b's move lets the bot fall
    // through (3, 2) onto the target at (3, 3), which makes two moves. In the third map the block
    // goes from (1, 1) to V at (4, 1), W at (1, 3), Y at (4, 3), Z at (1, 5) and the target at (6,
    // 5), all in one move.
    const Case cases[] = {
        // The target lies in the bot's room: any move of the block that goes somewhere
        // sends the bot onto it.
        {"a bot's move", "#######\n#a....#\n#######\n#L...x#\n#######\n", 1},
        // The block, flicked up, stops the bot above the target; the next move that goes
        // somewhere turns the bot down onto it.
        {"a bot turned by a block",
         "########\n#L.....#\n###..###\n###xd###\n########\n#b.....#\n########\n", 2},
        // Right into V, on out of W into Y, on out of Z onto the target against the wall.
        {"a chain of two vortex pairs",
         "#########\n#a..V####\n#########\n#W..Y####\n#########\n#Z....x##\n#########\n", 1},
    };
    // As d may only go up, it has no move left after its first; b, shut in a room of its own, is
    // there to supply the second. Each vortex names its partner, so both ends of a pair need an
    // entry.
    const std::string legend =
        "a = { block = \"draggable\" }\n"
        "b = { block = \"draggable\" }\n"
        "d = { block = \"draggable\", allow = [\"up\"] }\n"
        "L = { block = \"bot\", heading = 0, turn = -90 }\n"
        "x = { pad = \"target\" }\n"
        "V = { pad = \"vortex\", pair = \"W\" }\n"
        "W = { pad = \"vortex\", pair = \"V\" }\n"
        "Y = { pad = \"vortex\", pair = \"Z\" }\n"
        "Z = { pad = \"vortex\", pair = \"Y\" }\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelData level =
            ParseLevel(LevelText(c.map, UsedLegend(c.map, legend), "\"BlockBot\", \"FloorVortex\""),
                       "test.toml", SchemeCount(), LevelUse::RuleBoard);
        SolveAndPlay(level, c.par);
    }
}

// The temporary stream is flushed and closed at the end of its statement, so the command finds the
// whole file. The path is returned as text for the command line.
std::string WriteLevel(const TempFolder& folder, const std::string& name, const std::string& text) {
    const std::filesystem::path file = folder.Path() / (name + ".toml");
    std::ofstream(file) << text;
    return file.string();
}

TEST(SolveCommand, PrintsTheSolutionOrWhyThereIsNone) {
    TempFolder folder;
    // The command's data folder is kept apart from the level files written beside it.
    const std::string data = "--data-dir " + (folder.Path() / "home").string() + " ";
    const std::string head =
        "guid = \"3f2a9c1e-7b4d-4e6a-9c8f-0d1e2f3a4b5c\"\nname = \"n\"\ntitle = \"T\"\nscheme = "
        "0\n";
    // The block can only slide from (1, 1) to (3, 1), and the target is a row lower at (3, 2).
    // Those two positions are the 2 reachable states expected below.
    const std::string unsolvable = WriteLevel(
        folder, "unsolvable",
        head +
            "map = \"\"\"\n#####\n#r..#\n#..x#\n#####\n\"\"\"\n[legend]\n"
            "r = { block = \"draggable\", allow = [\"right\"] }\nx = { pad = \"target\" }\n");
    const std::string badPar =
        WriteLevel(folder, "bad-par",
                   head +
                       "par = 0\nmap = \"\"\"\n####\n#a.#\n####\n\"\"\"\n[legend]\n"
                       "a = { block = \"draggable\" }\n");
    // Only beginnings are compared, since the search time that ends some lines changes from run to
    // run. An empty list checks the status alone.
    struct Case {
        std::string arguments;
        int status;
        std::vector<std::string> lines;  // the output's first lines, each as it begins
    };
    const Case cases[] = {
        {"solve first-flick",
         0,
         {"first-flick: solved", "par: 1", "flicks: --flick 1,1,1,0", "states explored: 2 in "}},
        {"solve countdown",
         0,
         {"countdown: solved", "par: 3", "flicks: --flick 1,1,1,0 --flick 5,1,0,1 --flick 5,3,-1,0",
          "states explored: "}},
        {"solve " + unsolvable, kNoSolution, {"n: no solution; 2 reachable states ("}},
        {"solve double-take --max-states 3",
         kSearchStopped,
         {"double-take: search stopped after 3 states"}},
        {"solve --stats double-take --max-states 1000",
         kSearchStopped,
         {"level ", "double-take  search stopped after 1000 states"}},
        {"solve " + badPar, 1, {"glissade: " + badPar + ":5:7: 'par' must be a whole number"}},
        {"solve no-such-level", 1, {}},
        {"solve", 2, {"glissade: solve needs a LEVEL"}},
        {"solve --stats --record x.json", 2, {}},
        {"solve first-flick --max-states 0", 2, {}},
        {"solve first-flick --max-states many", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto r = RunGlissade(data + c.arguments);
        EXPECT_EQ(r.status, c.status) << r.out;
        const std::vector<std::string> lines = Lines(r.out);
        // This keeps the loop below from indexing past the end when the command printed fewer
        // lines than expected.
        ASSERT_GE(lines.size(), c.lines.size()) << r.out;
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_TRUE(lines[i].starts_with(c.lines[i])) << lines[i];
    }
}

TEST(SolveCommand, StatsTabulatesEveryCatalogueLevel) {
    TempFolder folder;
    // Diagnostics are left out, because a single additional line would shift the rows against the
    // catalogue.
    const auto r = RunGlissade("--data-dir " + folder.Path().string() + " solve --stats", false);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = Lines(r.out);
    const LevelManager catalogue = LoadCatalogue(ShippedAssets().contentFolder, SchemeCount());
    // One header and one row for each level, in catalogue order, so level i is on line i + 1.
    ASSERT_EQ(lines.size(), catalogue.levels.size() + 1) << r.out;
    EXPECT_TRUE(lines[0].starts_with("level ")) << lines[0];
    for (std::size_t i = 0; i < catalogue.levels.size(); ++i) {
        std::istringstream row(lines[i + 1]);
        std::string name;
        int par = 0;
        std::size_t reachable = 0, deadEnds = 0, firstMoves = 0;
        // A row reads as a name and four whole numbers. If a field is not a number, as when a
        // search was stopped, the stream fails and the next check reports the row.
        row >> name >> par >> reachable >> deadEnds >> firstMoves;
        ASSERT_TRUE(row) << lines[i + 1];
        EXPECT_EQ(name, catalogue.levels[i].levelName);
        const LevelData level = LoadNamedLevel(ShippedAssets(), name);
        EXPECT_EQ(par, level.par) << name;
        EXPECT_GE(reachable, 2u) << name;  // the start and a solution at least
        // The start of a solvable level is not itself a dead end, so the two counts can never be
        // equal.
        EXPECT_LT(deadEnds, reachable) << name;
        EXPECT_GE(firstMoves, 1u) << name;
        // Nothing after the time: no note of a par the file lacks or contradicts.
        EXPECT_EQ(lines[i + 1].find('('), std::string::npos) << lines[i + 1];
    }
}

TEST(SolveCommand, RecordsTheSolutionAsACompleteRecordingThatReplays) {
    TempFolder folder;
    const std::string data = "--data-dir " + (folder.Path() / "home").string() + " ";
    // Between them these levels cover a vortex, a bot and a cloner, whose effects the replay has
    // to reproduce from the flicks alone.
    for (const char* level : {"wormhole", "clockwork", "double-take"}) {
        SCOPED_TRACE(level);
        const std::filesystem::path file = folder.Path() / (std::string(level) + ".json");
        const auto solved = RunGlissade(data + "solve " + level + " --record " + file.string());
        ASSERT_EQ(solved.status, 0) << solved.out;
        EXPECT_NE(solved.out.find("recording: " + file.string()), std::string::npos) << solved.out;
        std::ifstream in(file);
        const nlohmann::json recording = nlohmann::json::parse(in);
        EXPECT_EQ(recording["levelName"], level);
        EXPECT_TRUE(recording["levelComplete"]);
        // The length equals the par even for clockwork, so the bot's own moves are not recorded as
        // entries.
        EXPECT_EQ(recording["moves"].size(),
                  static_cast<std::size_t>(LoadNamedLevel(ShippedAssets(), level).par));
        // The replay runs as a separate command with only the file to go on, so status 0 shows
        // that the recording is complete in itself.
        const auto replayed = RunGlissade(data + "replay " + file.string());
        EXPECT_EQ(replayed.status, 0) << replayed.out;
    }
}

// An open board with twelve blocks: more positions than any search here visits.
std::string WriteRoomyLevel(const TempFolder& folder) {
    std::string map = std::string(22, '#') + "\n";
    const std::string blocks = "abcdefghijkl";
    for (int row = 0; row < 18; ++row) {
        std::string line(20, '.');
        if (row < static_cast<int>(blocks.size()))
            line[static_cast<std::size_t>(row)] = blocks[static_cast<std::size_t>(row)];
        if (row >= 12)
            line[15] = 'x';
        map += "#" + line + "#\n";
    }
    map += std::string(22, '#') + "\n";
    std::string text =
        "guid = \"3f2a9c1e-7b4d-4e6a-9c8f-0d1e2f3a4b5d\"\nname = \"roomy\"\ntitle = \"Roomy\"\n"
        "scheme = 0\nmap = \"\"\"\n" +
        map + "\"\"\"\n[legend]\nx = { pad = \"target\" }\n";
    for (const char block : blocks)
        text += std::string(1, block) + " = { block = \"draggable\" }\n";
    return WriteLevel(folder, "roomy", text);
}

// Runs `arguments` under an address-space limit of `kib` KiB, as the shell's ulimit sets
// (the program's first run, which RunGlissade names, only prints its version).
CommandResult RunGlissadeWithin(std::uint64_t kib, const std::string& arguments) {
    return RunGlissade("--version >/dev/null; ulimit -v " + std::to_string(kib) + " && exec " +
                       std::string(GLISSADE_EXECUTABLE) + " " + arguments);
}

// The address sanitizer reserves terabytes of addresses for itself: no address-space limit
// leaves a sanitized program room to start.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressLimitsWork = false;
#else
constexpr bool kAddressLimitsWork = true;
#endif

TEST(SolveCommand, AFigureTheMemoryCannotHoldIsRefusedAndSaysTheBound) {
    if (!kAddressLimitsWork)
        GTEST_SKIP() << "an address-space limit leaves a sanitized build no room to start";
    TempFolder folder;
    const std::string data = "--data-dir " + (folder.Path() / "home").string() + " ";
    const std::uint64_t limit = 1'000'000;  // KiB: a little under 1 GB
    struct Case {
        std::string arguments;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"solve first-flick --max-states 200000000", 2,
         "--max-states: 200000000 positions need about 55.9 GB at 300 bytes a position, more "
         "than the address-space limit of 977 MB"},
        {"solve --stats first-flick --max-states 20000000", 2, "allows: at most "},
        {"generate --max-states 200000000", 2, "address-space limit of 977 MB"},
        {"solve first-flick --max-states 100000", 0, "first-flick: solved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto r = RunGlissadeWithin(limit, data + c.arguments);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("bad_alloc"), std::string::npos) << r.out;
    }
    // Under the machine's memory alone the figure the help names is accepted.
    const auto free = RunGlissade(data + "solve first-flick --max-states 200000000");
    if (free.status == 2) {
        EXPECT_NE(free.out.find("the machine's"), std::string::npos) << free.out;
    } else {
        EXPECT_EQ(free.status, 0) << free.out;
    }
}

// A search the bound lets through may still find less memory than it was told (the
// machine's memory is shared): running out stops it with the search's exit code and a plain
// message, not a crash or "std::bad_alloc".
TEST(SolveCommand, RunningOutOfMemoryStopsTheSearchWithExit4) {
    if (!kAddressLimitsWork)
        GTEST_SKIP() << "an address-space limit leaves a sanitized build no room to start";
    TempFolder folder;
    const std::string level = WriteRoomyLevel(folder);
    const std::filesystem::path errors = folder.Path() / "errors.txt";
    for (const int megabytes : {700, 850, 1000})
        for (const bool stats : {false, true}) {
            SCOPED_TRACE(fmt::format("{} within {} MB", stats ? "--stats" : "solve", megabytes));
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The limit comes after the command line's check, as when other programs take
                // the memory after the search started.
                const int log = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ::dup2(log, 2);
                const int devNull = ::open("/dev/null", O_WRONLY);
                ::dup2(devNull, 1);
                rlimit bound{};
                bound.rlim_cur = bound.rlim_max = static_cast<std::uint64_t>(megabytes) << 20;
                ::setrlimit(RLIMIT_AS, &bound);
                SolveOptions options;
                options.level = level;
                options.maxStates = 50'000'000;
                options.stats = stats;
                std::_Exit(RunSolve(CommonOptions{folder.Path() / "home", 1, {}}, options));
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            const std::string said = engine::ReadFile(errors).value_or("");
            ASSERT_TRUE(WIFEXITED(status))
                << "ended by signal " << WTERMSIG(status) << ": " << said;
            EXPECT_EQ(WEXITSTATUS(status), kSearchStopped) << said;
            EXPECT_NE(
                said.find("roomy: the search ran out of memory within the address-space limit"),
                std::string::npos)
                << said;
            EXPECT_NE(said.find("a lower --max-states"), std::string::npos) << said;
        }
}

}  // namespace
}  // namespace glissade::testing
