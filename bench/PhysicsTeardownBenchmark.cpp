#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

constexpr int kCrowdedScene = 1;
constexpr int kEmptyScene = 2;

// A square field of `side` x `side` blocks built as a level builds them: a dynamic body with
// a solid box, and a child with a trigger box ahead of it, on a floor of static tiles.
void BuildField(Scene& scene, int side) {
    Entity& floor = scene.CreateEntity("Floor");
    Entity& blocks = scene.CreateEntity("Blocks");
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const Vec3 at{column * 2 + 0.5f, row * 2 + 0.5f, 0};
            Entity& tile = scene.CreateEntity("Tile", &floor);
            tile.SetLocalPosition(at);
            tile.AddComponent<BoxCollider>(Vec2{1, 1}, true);
            Entity& block = scene.CreateEntity("Block", &blocks);
            block.SetLocalPosition(at);
            auto& body = block.AddComponent<Rigidbody>();
            body.SetType(BodyType::Dynamic);
            body.SetMass(0.1f);
            block.AddComponent<BoxCollider>(Vec2{0.9f, 0.9f});
            Entity& warning = scene.CreateEntity("Warning", &block);
            warning.SetLocalPosition({1, 0, 0});
            warning.AddComponent<BoxCollider>(Vec2{0.9f, 0.9f}, true);
        }
    }
}

// Leaving a crowded scene: every body and collider comes out of the physics world. The
// time per block must not grow with the number of blocks.
void BM_SceneTeardown(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Engine engine;
    engine.RegisterScene(kCrowdedScene, "crowded", [side](Scene& s) { BuildField(s, side); });
    engine.RegisterScene(kEmptyScene, "empty", nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        engine.LoadSceneNow(kCrowdedScene);
        engine.RunFrame(Time::kHeadlessFrame);  // the fixtures are made in the first step
        state.ResumeTiming();
        engine.LoadSceneNow(kEmptyScene);
    }
    const double blocks = static_cast<double>(side) * side;
    state.counters["blocks"] = blocks;
    state.counters["blocks_per_second"] = benchmark::Counter(
        blocks * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SceneTeardown)
    ->Arg(16)
    ->Arg(48)
    ->Arg(148)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
