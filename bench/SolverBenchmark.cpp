// The solver's speed: positions a second on a board too big to search to the end, and the
// time to solve and to measure every shipped level; and what a position costs it in memory.

#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "content/BoardModelBuilder.h"
#include "content/Catalogue.h"
#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "core/model/Solver.h"
#include "engine/core/Log.h"

namespace {

using namespace glissade;

// Four blocks on an open 10x10 board with a stop pad and a rotation pad, and no target:
// millions of positions, none of them a solution, so the search runs to its limit.
constexpr const char* kOpenBoard =
    "guid = \"9b8a7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d\"\nname = \"bench\"\ntitle = \"Bench\"\nscheme "
    "= 0\n"
    "gadgets = [\"FloorStop\", \"FloorRotateNonStopping\"]\n"
    "map = \"\"\"\n"
    "##########\n"
    "#a......b#\n"
    "#........#\n"
    "#...s....#\n"
    "#........#\n"
    "#.....r..#\n"
    "#........#\n"
    "#........#\n"
    "#c......d#\n"
    "##########\n"
    "\"\"\"\n"
    "[legend]\n"
    "a = { block = \"draggable\" }\nb = { block = \"draggable\" }\n"
    "c = { block = \"draggable\" }\nd = { block = \"draggable\" }\n"
    "s = { pad = \"stop\" }\nr = { pad = \"rotate\", rotate = 90 }\n";

// The same board with a painter for block a: its trails make every position a packed one,
// as on boards with zappers, cloners, bots or mergeable blocks.
std::string PaintedBoard() {
    std::string text = kOpenBoard;
    const auto replace = [&text](std::string_view from, std::string_view to) {
        text.replace(text.find(from), from.size(), to);
    };
    replace("\"FloorRotateNonStopping\"]", "\"FloorRotateNonStopping\", \"BlockPainter\"]");
    replace("a = { block = \"draggable\" }", "a = { block = \"draggable\", painter = true }");
    return text;
}

// Breadth-first over a million positions; the solver keeps its memory between searches,
// as hints would.
void BM_SolverOpenBoard(benchmark::State& state, const GameAssets& assets,
                        const std::string& text) {
    const BoardModel model = BuildBoardModel(ParseLevel(
        text, "bench.toml", static_cast<int>(assets.colorSchemeManager->colorSchemes.size()),
        LevelUse::RuleBoard));
    model::Solver solver;
    std::size_t states = 0;
    std::size_t moves = 0;
    for (auto _ : state) {
        const model::Solution solution =
            solver.Solve(model.layout, model.board, {.maxStates = 1'000'000});
        states += solution.statesExplored;
        moves += solution.movesPlayed;
        benchmark::DoNotOptimize(solution.exhausted);
    }
    state.counters["states_per_second"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["moves_per_second"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}

// This process's resident and reserved memory now, in bytes, from /proc/self/statm.
std::pair<double, double> MemoryNow() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    const double pageSize = static_cast<double>(::sysconf(_SC_PAGESIZE));
    return {resident * pageSize, pages * pageSize};
}

// What a position costs the solver kept through a search of two million positions, in
// memory and in addresses: the figures that the solve and generate commands bound their
// --max-states by (play/Options.h) must stay above these. The first to run also pays for
// the threads' pools of addresses.
void BM_SolverMemoryPerPosition(benchmark::State& state, const GameAssets& assets,
                                const std::string& text, bool analyse) {
    const BoardModel model = BuildBoardModel(ParseLevel(
        text, "bench.toml", static_cast<int>(assets.colorSchemeManager->colorSchemes.size()),
        LevelUse::RuleBoard));
    double resident = 0;
    double reserved = 0;
    for (auto _ : state) {
        const auto [residentBefore, reservedBefore] = MemoryNow();
        model::Solver solver;
        const std::size_t states =
            analyse
                ? solver.Analyse(model.layout, model.board, {.maxStates = 2'000'000})
                      .reachableStates
                : solver.Solve(model.layout, model.board, {.maxStates = 2'000'000}).statesExplored;
        const auto [residentAfter, reservedAfter] = MemoryNow();
        resident = (residentAfter - residentBefore) / static_cast<double>(states);
        reserved = (reservedAfter - reservedBefore) / static_cast<double>(states);
    }
    state.counters["resident_bytes_per_position"] = resident;
    state.counters["address_bytes_per_position"] = reserved;
}

void BM_SolveLevel(benchmark::State& state, const BoardModel& model) {
    model::Solver solver;
    std::size_t states = 0;
    for (auto _ : state) {
        const model::Solution solution = solver.Solve(model.layout, model.board);
        states = solution.statesExplored;
        benchmark::DoNotOptimize(solution.moves.data());
    }
    state.counters["states"] = static_cast<double>(states);
}

void BM_AnalyseLevel(benchmark::State& state, const BoardModel& model) {
    model::Solver solver;
    std::size_t states = 0;
    for (auto _ : state) {
        const model::LevelStats stats = solver.Analyse(model.layout, model.board);
        states = stats.reachableStates;
        benchmark::DoNotOptimize(stats.par);
    }
    state.counters["states"] = static_cast<double>(states);
    state.counters["states_per_second"] = benchmark::Counter(
        static_cast<double>(states * state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    engine::log::SetMinimumLevel(engine::log::Level::Warning);
    const GameAssets assets = LoadGameAssets(DefaultContentFolder());
    const int schemes = static_cast<int>(assets.colorSchemeManager->colorSchemes.size());
    const LevelManager catalogue = LoadCatalogue(assets.contentFolder, schemes);
    std::vector<BoardModel> models;
    models.reserve(catalogue.levels.size());
    for (const SceneReference& level : catalogue.levels) {
        models.push_back(BuildBoardModel(
            LoadLevelFile(assets.contentFolder / "levels" / (level.levelName + ".toml"), schemes)));
    }
    // The search runs on several threads: its rates are by the clock on the wall.
    const std::string painted = PaintedBoard();
    const std::string open = kOpenBoard;
    benchmark::RegisterBenchmark("BM_SolverOpenBoard", BM_SolverOpenBoard, assets, open)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_SolverOpenBoardPainted", BM_SolverOpenBoard, assets, painted)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const bool analyse : {false, true}) {
        for (const auto& [name, text] :
             {std::pair{"Open", &open}, std::pair{"Painted", &painted}}) {
            benchmark::RegisterBenchmark(
                fmt::format("BM_SolverMemoryPerPosition/{}{}", name, analyse ? "/Analyse" : "")
                    .c_str(),
                BM_SolverMemoryPerPosition, assets, *text, analyse)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
    for (std::size_t i = 0; i < models.size(); ++i) {
        const std::string& name = catalogue.levels[i].levelName;
        benchmark::RegisterBenchmark(fmt::format("BM_SolveLevel/{}", name).c_str(), BM_SolveLevel,
                                     models[i])
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(fmt::format("BM_AnalyseLevel/{}", name).c_str(),
                                     BM_AnalyseLevel, models[i])
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
