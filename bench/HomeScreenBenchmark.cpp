#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <filesystem>

#include "content/Catalogue.h"
#include "content/GameAssets.h"
#include "content/pictures/PictureFactory.h"
#include "content/screens/HomeScreen.h"
#include "engine/core/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "menus/SceneMenuFull.h"
#include "progress/GameSession.h"

namespace {

using namespace glissade;

constexpr int kLevels = 120;

// The real home screen over a catalogue of 120 levels (the shipped ones over and over, each
// with a preview picture of its own already made), on a phone's screen, headless: what
// building the grid and a frame of scrolling it cost the game, without the drawing.
struct Home {
    Home() {
        assets = LoadGameAssets(DefaultContentFolder());
        const int schemes = static_cast<int>(assets.colorSchemeManager->colorSchemes.size());
        const LevelManager shipped = LoadCatalogue(DefaultContentFolder(), schemes);
        auto catalogue = std::make_shared<LevelManager>(shipped);
        catalogue->levels.clear();
        auto preview = std::make_shared<engine::Image>();
        preview->width = preview->height = 64;
        preview->rgba.assign(64 * 64 * 4, 200);
        for (int i = 0; i < kLevels; ++i) {
            SceneReference level =
                shipped.levels[static_cast<std::size_t>(i) % shipped.levels.size()];
            level.guid = fmt::format("bench-{}", i);
            level.levelName = level.guid;
            level.levelPreview = "preview-" + level.guid;
            level.levelSceneBuildIndex = 6 + i;
            engine.Pictures().Add(level.levelPreview, preview);
            catalogue->levels.push_back(level);
        }
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / "glissade-home-benchmark";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        session = std::make_shared<GameSession>(folder);
        session->SetCatalogue(catalogue);
        // Half way through: the first five stages solved.
        for (int i = 0; i < kLevels / 2; ++i)
            session->SaveGame().LevelCompleted(catalogue->levels[static_cast<std::size_t>(i)], 5,
                                               30);
        assets.session = session;
        AddGamePictures(engine.Pictures());
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        engine.Input().screenDpi = 420;  // a phone: three columns
        engine.Input().touchSupported = true;
        engine.RegisterScene(0, "home", [this](engine::Scene& s) { BuildHomeScreen(s, assets); });
    }

    GameAssets assets;
    std::shared_ptr<GameSession> session;
    engine::Engine engine;
};

// From loading the scene to the end of its first frame, the grid built.
void BM_HomeScreenOpen(benchmark::State& state) {
    Home home;
    for (auto _ : state) {
        home.engine.LoadSceneNow(0);
        home.engine.RunFrame(engine::Time::kHeadlessFrame);
    }
    const auto* grid = home.engine.CurrentScene().FindObjectOfType<SceneMenuFull>();
    state.counters["tiles"] = grid ? static_cast<double>(grid->icons.size()) : 0;
}
BENCHMARK(BM_HomeScreenOpen)->Unit(benchmark::kMillisecond);

// A finger dragging the grid up and down, a step every frame.
void BM_HomeScreenScrollFrame(benchmark::State& state) {
    Home home;
    engine::Engine& engine = home.engine;
    engine.LoadSceneNow(0);
    engine.RunFrame(engine::Time::kHeadlessFrame);
    engine::InputState& input = engine.Input();
    input.touches = {{0, {540, 900}, engine::TouchPhase::Began}};
    engine.RunFrame(engine::Time::kHeadlessFrame);
    float y = 900;
    float step = 12;
    for (auto _ : state) {
        input.BeginFrame();
        y += step;
        if (y > 1500 || y < 400)
            step = -step;
        input.touches = {{0, {540, y}, engine::TouchPhase::Moved}};
        engine.RunFrame(engine::Time::kHeadlessFrame);
    }
    const auto* view = engine.CurrentScene().FindObjectOfType<engine::ScrollRect>();
    state.counters["dragging"] = view && view->Dragging() ? 1 : 0;
}
BENCHMARK(BM_HomeScreenScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
