#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "content/LevelSceneBuilder.h"
#include "core/Block.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using namespace glissade;

// One long slide across a 14-square corridor, turn end included, headless: what a tester
// pays for the longest move a level has.
void BM_LongSlideMove(benchmark::State& state) {
    const GameAssets assets = LoadGameAssets(DefaultContentFolder());
    const LevelData level = ParseLevel(
        "guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"bench\"\ntitle = "
        "\"Bench\"\nscheme = 0\n"
        "map = \"\"\"\n################\n#a.............#\n################\n\"\"\"\n"
        "[legend]\na = { block = \"draggable\" }\n",
        "bench.toml", static_cast<int>(assets.colorSchemeManager->colorSchemes.size()),
        LevelUse::RuleBoard);
    engine::Engine engine;
    engine.RegisterScene(6, "bench", [&](engine::Scene& s) { BuildLevelScene(s, level, assets); });
    engine.LoadSceneNow(6);
    engine.RunFrames(1);
    auto& moves = *engine.CurrentScene().FindObjectOfType<ItemMoveManager>();
    auto& block = *engine.CurrentScene().FindObjectOfType<Block>();
    float direction = 1;
    std::int64_t frames = 0;
    for (auto _ : state) {
        block.StartMove({direction, 0, 0});
        direction = -direction;
        do {
            engine.RunFrame(engine::Time::kHeadlessFrame);
            ++frames;
        } while (moves.Busy());
    }
    state.counters["moves_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames_per_move"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LongSlideMove);

// A visit to a shipped level as the testers make one, headless: the scene loaded, then
// every block flicked each way in turn, each move run to the end of its turn. The rate
// counter is game time per wall time, the figure the test programme lives by.
void BM_ShippedLevelVisit(benchmark::State& state) {
    static constexpr const char* kLevels[] = {"first-flick", "wormhole", "clockwork", "live-wire"};
    const char* name = kLevels[state.range(0)];
    engine::log::SetMinimumLevel(engine::log::Level::Warning);  // a line per completion
    const GameAssets assets = LoadGameAssets(DefaultContentFolder());
    const LevelData level =
        LoadLevelFile(assets.contentFolder / "levels" / (std::string(name) + ".toml"),
                      static_cast<int>(assets.colorSchemeManager->colorSchemes.size()));
    engine::Engine engine;
    engine.RegisterScene(6, name, [&](engine::Scene& s) { BuildLevelScene(s, level, assets); });
    constexpr engine::Vec3 kDirections[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    constexpr int kMoves = 12;
    constexpr int kMostFramesPerMove = 600;
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine.LoadSceneNow(6);
        engine.RunFrames(1);
        ++frames;
        for (int move = 0; move < kMoves; ++move) {
            engine::Scene& scene = engine.CurrentScene();
            auto* moves = scene.FindObjectOfType<ItemMoveManager>();
            const std::vector<Block*> blocks = scene.FindObjectsOfType<Block>();
            if (!moves || blocks.empty())
                break;
            blocks[static_cast<std::size_t>(move) % blocks.size()]->StartMove(
                kDirections[move % 4]);
            int waited = 0;
            do {
                engine.RunFrame(engine::Time::kHeadlessFrame);
                ++frames;
            } while (moves->Busy() && ++waited < kMostFramesPerMove);
        }
    }
    state.SetLabel(name);
    state.counters["frames_per_visit"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = benchmark::Counter(
        static_cast<double>(frames) * engine::Time::kHeadlessFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShippedLevelVisit)->DenseRange(0, 3);

}  // namespace
