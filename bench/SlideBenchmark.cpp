#include <benchmark/benchmark.h>

#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "content/LevelSceneBuilder.h"
#include "core/Block.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Engine.h"

namespace {

using namespace glissade;

// One long slide across a 14-square corridor, turn end included, headless: what a tester
// pays for the longest move a level has.
void BM_LongSlideMove(benchmark::State& state) {
    const GameAssets assets = LoadGameAssets(DefaultContentFolder());
    const LevelData level = ParseLevel(
        "guid = \"bench\"\nname = \"bench\"\ntitle = \"Bench\"\nscheme = 0\n"
        "map = \"\"\"\n################\n#a.............#\n################\n\"\"\"\n"
        "[legend]\na = { block = \"draggable\" }\n",
        "bench.toml", static_cast<int>(assets.colorSchemeManager->colorSchemes.size()));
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

}  // namespace
