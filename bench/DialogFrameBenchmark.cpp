#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "content/Catalogue.h"
#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "content/LevelSceneBuilder.h"
#include "content/pictures/PictureFactory.h"
#include "core/Block.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Engine.h"
#include "flow/LevelCompletionDialog.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "progress/GameSession.h"

namespace {

using namespace glissade;

// The first level solved, and the frames that follow: the completion dialog coming in,
// its celebration over the board, its progress bars filling, then at rest.
struct SolvedLevel {
    SolvedLevel(int width, int height, bool window) {
        assets = LoadGameAssets(DefaultContentFolder());
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / "glissade-dialog-benchmark";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        session = std::make_shared<GameSession>(folder);
        const int schemes = static_cast<int>(assets.colorSchemeManager->colorSchemes.size());
        session->SetCatalogue(
            std::make_shared<const LevelManager>(LoadCatalogue(DefaultContentFolder(), schemes)));
        assets.session = session;
        level = LoadLevelFile(DefaultContentFolder() / "levels" / "first-flick.toml", schemes);
        engine.RegisterScene(0, "home", [](engine::Scene& s) { s.CreateEntity("Home"); });
        engine.RegisterScene(6, "level",
                             [&](engine::Scene& s) { BuildLevelScene(s, level, assets); });
        AddGamePictures(engine.Pictures());
        engine.Input().screenWidth = width;
        engine.Input().screenHeight = height;
        if (!window)
            return;  // the engine alone: nothing draws
        frontEnd.emplace(engine, platform::WindowOptions::Offscreen(width, height));
    }
    // Loads the level afresh and solves it; the dialog is about to show.
    void Solve() {
        session->SaveGame().Reset();  // a new star every time: the bars animate
        engine.LoadSceneNow(6);
        engine.RunFrames(1);
        engine.CurrentScene().FindObjectOfType<Block>()->StartMove({1, 0, 0});
        auto& moves = *engine.CurrentScene().FindObjectOfType<ItemMoveManager>();
        engine.RunUntil([&] { return moves.IsLevelComplete(); }, 600);
    }

    GameAssets assets;
    std::shared_ptr<GameSession> session;
    LevelData level;
    engine::Engine engine;
    std::optional<platform::SdlFrontEnd> frontEnd;
};

// Frames after a completion, `kFrames` per solve. `draw`: the whole frame as a window
// runs it, drawing included (on SDL's software renderer, so the drawing is the CPU's);
// otherwise the engine's share alone: input, physics, animation, sequences and the
// interface's layout and hit tests.
constexpr int kFrames = 150;

void DialogFrames(benchmark::State& state, bool draw) {
    SolvedLevel solved(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), draw);
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        solved.Solve();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (draw)
                solved.frontEnd->RunFrame();
            else
                solved.engine.RunFrame(engine::Time::kHeadlessFrame);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters["max_ms"] = ms.back();
    state.counters["frames"] = static_cast<double>(ms.size());
}

void BM_DialogEngineFrame(benchmark::State& state) {
    DialogFrames(state, false);
}
void BM_DialogWindowFrame(benchmark::State& state) {
    DialogFrames(state, true);
}
BENCHMARK(BM_DialogEngineFrame)
    ->Args({1080, 1920})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogWindowFrame)
    ->Args({1080, 1920})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond);

}  // namespace
