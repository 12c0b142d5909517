#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "content/pictures/BackgroundPictures.h"
#include "content/pictures/PictureFactory.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "platform/sdl/PatternedTile.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlLibraries.h"

namespace {

using namespace engine;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// One wall tile with a pattern laid over it: made once per tile, pattern and place in the
// pattern's period, the first time a level of that look is drawn.
void BM_ComposeWallPattern(benchmark::State& state) {
    PictureRegistry pictures;
    glissade::AddGamePictures(pictures);
    const Image& wall = *pictures.Find("wall");
    const Image& pattern = *pictures.Find("wall-pattern-grain");
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Compose(wall, pattern, 1, 1));
}
BENCHMARK(BM_ComposeWallPattern)->Unit(benchmark::kMicrosecond);

// A frame of a board ten squares by fourteen drawn into SDL's software renderer at
// 1080 x 1920: plain (0), or with a floor pattern, a wall pattern, the background picture
// and a zap burst of 44 sparks with five-copy trails (1).
void BM_BoardFrameDrawn(benchmark::State& state) {
    const bool dressed = state.range(0) != 0;
    platform::SdlLibraries libraries(true);
    Engine engine;
    glissade::AddGamePictures(engine.Pictures());
    engine.Input().screenWidth = kWidth;
    engine.Input().screenHeight = kHeight;
    engine.RegisterScene(0, "board", [dressed](Scene& scene) {
        Entity& cameraEntity = scene.CreateEntity("Camera");
        cameraEntity.SetPosition({5, 7, -10});
        cameraEntity.AddComponent<Camera>().orthographicSize = 9;
        Entity& floor = scene.CreateEntity("Floor");
        auto& floorTiles = floor.AddComponent<Tilemap>();
        Entity& walls = scene.CreateEntity("Wall");
        auto& wallTiles = walls.AddComponent<Tilemap>();
        for (int x = 0; x < 10; ++x) {
            for (int y = 0; y < 14; ++y) {
                floorTiles.SetTile({x, y}, true);
                if (x == 0 || y == 0 || x == 9 || y == 13 || (x + y) % 7 == 0)
                    wallTiles.SetTile({x, y}, true);
            }
        }
        floor.AddComponent<TilemapRenderer>(dressed ? "floor-linen" : "floor", 0);
        auto& wallRenderer = walls.AddComponent<TilemapRenderer>("wall", 2);
        if (!dressed)
            return;
        wallRenderer.material = std::make_shared<Material>();
        wallRenderer.material->SetTexture(kPatternTexture, "wall-pattern-grain");
        Entity& background = scene.CreateEntity("Background");
        background.SetLocalPosition({3, 2, 0});
        background.SetLocalScale({6, 6, 1});
        background.SetLocalRotation(30);
        background.AddComponent<SpriteRenderer>("background-rings", Color{0.5f, 0.5f, 0.5f, 0.5f},
                                                -10, Vec2{4, 4});
        Entity& burst = scene.CreateEntity("Burst");
        burst.SetLocalPosition({5, 7, 0});
        auto& sparks = burst.AddComponent<ParticleSystem>();
        sparks.count = 44;
        sparks.lifetimeMin = sparks.lifetimeMax = 1000000;  // lasts the whole benchmark
        sparks.slowdown = 0.8f;
        sparks.sizeStart = 0.34f;
        sparks.trailLength = 5;
    });
    engine.LoadSceneNow(0);
    engine.RunFrames(8);  // the trails laid
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
        surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr, &SDL_DestroyRenderer);
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    platform::SceneRenderer scene(*renderer, engine.Pictures());
    scene.Draw(engine.CurrentScene(), kWidth, kHeight);  // textures made and uploaded
    for (auto _ : state)
        scene.Draw(engine.CurrentScene(), kWidth, kHeight);
}
BENCHMARK(BM_BoardFrameDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
