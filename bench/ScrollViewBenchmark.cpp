#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/pictures/PictureFactory.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "platform/sdl/PictureTextures.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/TextTextures.h"
#include "platform/sdl/UiRenderer.h"

namespace {

using namespace engine;

constexpr int kTiles = 120;
constexpr int kColumns = 3;
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// The home screen's shape: a header, and under it a scroll view of 120 level tiles in three
// columns with a stage title every twelve, each tile a button with its panel, a preview, a
// title and two gadget icons (611 entities in the list).
struct HomeScreen {
    Engine engine;
    ScrollRect* view = nullptr;

    HomeScreen() {
        glissade::AddGamePictures(engine.Pictures());
        engine.Input().screenWidth = kWidth;
        engine.Input().screenHeight = kHeight;
        engine.Input().touchSupported = true;
        engine.RegisterScene(0, "home", [this](Scene& scene) { Build(scene); });
        engine.LoadSceneNow(0);
        engine.RunFrame(Time::kHeadlessFrame);
    }

    static UIImage& Panel(Entity& e, Color color) {
        auto& image = e.AddComponent<UIImage>(glissade::kUiPanel, color);
        const float b = glissade::kUiPanelBorder;
        image.slice = {b, b, b, b};
        image.sliceScale = 0.5f;
        return image;
    }

    void Build(Scene& scene) {
        Entity& canvas = scene.CreateEntity("Canvas");
        canvas.AddComponent<Canvas>();
        Entity& header = scene.CreateEntity("Header", &canvas);
        header.AddComponent<RectTransform>().Stretch(0, 1720, 0, 0);
        header.AddComponent<UIImage>(std::string(), Color{0.1f, 0.1f, 0.2f, 1});
        header.AddComponent<UIText>("Glissade", 96);

        Entity& list = scene.CreateEntity("List", &canvas);
        list.AddComponent<RectTransform>().Stretch(0, 0, 0, 200);
        view = &list.AddComponent<ScrollRect>();
        Entity& content = scene.CreateEntity("Content", &list);
        auto& contentRect = content.AddComponent<RectTransform>();
        contentRect.anchorMin = {0, 1};
        contentRect.anchorMax = {1, 1};
        contentRect.pivot = {0, 1};
        view->content = HandleTo(&contentRect);

        const float m = kWidth / 40.0f;
        const float cellW = (kWidth - m * (kColumns + 1)) / kColumns;
        const float cellH = cellW / 0.6143791f + 190;
        float y = -130 - m;
        for (int i = 0; i < kTiles; ++i) {
            if (i % 12 == 0) {
                Entity& title = scene.CreateEntity("Stage", &content);
                title.AddComponent<RectTransform>().Place({0, 1}, {0.5f, 1}, {kWidth / 2.0f, y},
                                                          {600, 100});
                title.AddComponent<UIText>("Stage " + std::to_string(i / 12 + 1), 72);
                y -= m + 100;
            }
            const int column = i % kColumns;
            Entity& tile = scene.CreateEntity("Tile", &content);
            tile.AddComponent<RectTransform>().Place(
                {0, 1}, {0, 1}, {m + (m + cellW) * static_cast<float>(column), y}, {cellW, cellH});
            Panel(tile, Color{0.95f, 0.93f, 0.9f, 1});
            tile.AddComponent<UIButton>();
            Entity& preview = scene.CreateEntity("Preview", &tile);
            preview.AddComponent<RectTransform>().Stretch(12, 202, 12, 12);
            Panel(preview, Color{0.3f, 0.5f, 0.8f, 1}).raycastTarget = false;
            Entity& label = scene.CreateEntity("Title", &tile);
            label.AddComponent<RectTransform>().Stretch(12, 80, 12, cellH - 190);
            auto& text = label.AddComponent<UIText>("Level " + std::to_string(i + 1), 48);
            text.color = {0.1f, 0.1f, 0.2f, 1};
            for (int g = 0; g < 2; ++g) {
                Entity& icon = scene.CreateEntity("Gadget", &tile);
                icon.AddComponent<RectTransform>().Place(
                    {0, 0}, {0, 0}, {12 + 76 * static_cast<float>(g), 8}, {64, 64});
                icon.AddComponent<UIImage>(std::string(), Color{0.8f, 0.3f, 0.2f, 1})
                    .raycastTarget = false;
            }
            if (column == kColumns - 1 || i == kTiles - 1)
                y -= 2 * m + cellH;
        }
        view->SetContentHeight(130 - y);
    }

    // A finger held on the list, moving 12 pixels a frame up the screen for 150 frames and
    // back: a drag through 1800 pixels of tiles and back, every frame a move and a hit test.
    void Frame(long frame) {
        InputState& input = engine.Input();
        const long phase = frame % 300;
        const float travel = static_cast<float>(phase < 150 ? phase : 300 - phase) * 12.0f;
        const Vec2 at{540, 300 + travel};
        if (input.touches.empty())
            input.touches = {{0, at, TouchPhase::Began}};
        else
            input.touches[0] = {0, at, TouchPhase::Moved};
        engine.RunFrame(Time::kHeadlessFrame);
        input.BeginFrame();
    }
};

// culled:0 grows the cull margin past the whole list, to show what the culling saves.
void BM_HomeScreenScrollFrame(benchmark::State& state) {
    HomeScreen home;
    if (state.range(0) == 0)
        home.view->cullMargin = 1e6f;
    long frame = 0;
    for (auto _ : state)
        home.Frame(frame++);
    benchmark::DoNotOptimize(home.view->ScrollOffset());
}
BENCHMARK(BM_HomeScreenScrollFrame)
    ->ArgName("culled")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// The same with the interface drawn by the game's renderer into SDL's software renderer at
// 1080 x 1920 (textures resampled and texts rendered once, in the first frames).
void BM_HomeScreenScrollFrameDrawn(benchmark::State& state) {
    platform::SdlLibraries libraries(true);
    HomeScreen home;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
        surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr, &SDL_DestroyRenderer);
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    platform::PictureTextures pictures(*renderer, home.engine.Pictures());
    platform::TextTextures texts(*renderer, {});
    platform::UiRenderer ui(*renderer, home.engine.Pictures(), pictures, texts);
    const UiScreen screen = UiScreen::From(home.engine.Input());
    long frame = 0;
    for (auto _ : state) {
        home.Frame(frame++);
        SDL_SetRenderDrawColor(renderer.get(), 20, 20, 30, 255);
        SDL_RenderClear(renderer.get());
        ui.Draw(home.engine.CurrentScene(), screen);
        texts.EndFrame();
    }
}
BENCHMARK(BM_HomeScreenScrollFrameDrawn)->Unit(benchmark::kMicrosecond);

// Drawing without the clearing and filling of 8 megabytes of pixels: what the interface
// itself costs the processor on a renderer that draws elsewhere (a GPU).
void BM_HomeScreenVisitOnly(benchmark::State& state) {
    HomeScreen home;
    const UiScreen screen = UiScreen::From(home.engine.Input());
    home.view->SetNormalizedPosition(0.5f);
    long visited = 0;
    for (auto _ : state) {
        visited = 0;
        VisitUi(home.engine.CurrentScene(), screen, true,
                [&](const Entity&, const UiPlacement&) { ++visited; });
        benchmark::DoNotOptimize(visited);
    }
    state.counters["entities_visited"] = static_cast<double>(visited);
}
BENCHMARK(BM_HomeScreenVisitOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
