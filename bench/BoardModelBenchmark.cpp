#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "content/BoardModelBuilder.h"
#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "content/LevelSceneBuilder.h"
#include "core/ItemMoveManager.h"
#include "core/model/BoardRules.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "play/Flicks.h"

namespace {

using namespace glissade;

// A 10x10 board with four blocks, a stop pad, a rotation pad and a target: what a search
// of a small level meets.
constexpr const char* kBoard =
    "guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"bench\"\ntitle = \"Bench\"\nscheme "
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
    "#..x.....#\n"
    "#c......d#\n"
    "##########\n"
    "\"\"\"\n"
    "[legend]\n"
    "a = { block = \"draggable\" }\nb = { block = \"draggable\" }\n"
    "c = { block = \"draggable\" }\nd = { block = \"draggable\" }\n"
    "s = { pad = \"stop\" }\nr = { pad = \"rotate\", rotate = 90 }\nx = { pad = \"target\" }\n";

const GameAssets& Assets() {
    static const GameAssets assets = LoadGameAssets(DefaultContentFolder());
    return assets;
}

LevelData Level() {
    return ParseLevel(kBoard, "bench.toml",
                      static_cast<int>(Assets().colorSchemeManager->colorSchemes.size()));
}

// Random legal moves on the board model, each a whole turn, one after another; a solved
// board starts over. The figure a solver lives by.
void BM_BoardModelApply(benchmark::State& state) {
    const BoardModel model = BuildBoardModel(Level());
    model::Board board = model.board;
    std::mt19937 random(7);
    model::MoveList legal;
    std::vector<std::uint32_t> picks(4096);
    for (auto& p : picks)
        p = random();
    std::size_t k = 0;
    for (auto _ : state) {
        int n = model::LegalMoves(board, legal);
        if (n == 0) {
            board = model.board;
            n = model::LegalMoves(board, legal);
        }
        const model::Move move = legal[picks[k++ & 4095] % static_cast<std::uint32_t>(n)];
        benchmark::DoNotOptimize(model::Apply(model.layout, board, move));
    }
    state.counters["moves_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BoardModelApply);

// The same board, each move a copy of the board played on (Next), as a search that keeps
// every position makes them, with the position's hash.
void BM_BoardModelNextAndHash(benchmark::State& state) {
    const BoardModel model = BuildBoardModel(Level());
    model::Board board = model.board;
    model::MoveList legal;
    std::uint64_t hashes = 0;
    int i = 0;
    for (auto _ : state) {
        const int n = model::LegalMoves(board, legal);
        const model::Board next =
            model::Next(model.layout, board, legal[static_cast<std::size_t>(i++ % n)]);
        hashes ^= model::PositionHash(next);
        board = next.IsComplete() ? model.board : next;
    }
    benchmark::DoNotOptimize(hashes);
    state.counters["moves_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BoardModelNextAndHash);

// The same random moves in the level scene, headless with real physics, each run to the
// end of its turn: the physics engine's figure beside the model's.
void BM_PhysicsMoves(benchmark::State& state) {
    engine::log::SetMinimumLevel(engine::log::Level::Warning);
    const LevelData level = Level();
    const BoardModel model = BuildBoardModel(level);
    engine::Engine engine;
    engine.RegisterScene(6, "bench",
                         [&](engine::Scene& s) { BuildLevelScene(s, level, Assets()); });
    auto start = [&] {
        engine.LoadSceneNow(6);
        engine.RunFrames(1);
    };
    start();
    model::Board board = model.board;
    std::mt19937 random(7);
    model::MoveList legal;
    for (auto _ : state) {
        int n = model::LegalMoves(board, legal);
        if (n == 0) {
            start();
            board = model.board;
            n = model::LegalMoves(board, legal);
        }
        const model::Move move = legal[random() % static_cast<std::uint32_t>(n)];
        const Flick flick{model::ToMapMove(model.layout, board, move), {}};
        engine::Scene& scene = engine.CurrentScene();
        StartFlick(scene, level, flick);
        auto& moves = *scene.FindObjectOfType<ItemMoveManager>();
        do {
            engine.RunFrame(engine::Time::kHeadlessFrame);
        } while (moves.Busy() && !moves.IsLevelComplete());
        model::Apply(model.layout, board, move);  // keeps the moves legal
    }
    state.counters["moves_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsMoves);

}  // namespace
