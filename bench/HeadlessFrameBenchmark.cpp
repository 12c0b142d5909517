/*
 * Times single headless engine frames over a small physics scene. The scene is built once, outside
 * the timed loop, and its state carries on from one iteration to the next. A component on each
 * moving block sets the velocity again in every physics step, so the load does not die down.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

// Keeps a body bouncing back and forth inside the walled room.
struct Shuttle : ComponentBase<Shuttle> {
    float speed;
    explicit Shuttle(float s) : speed(s) {}
    void OnPhysicsStep() override {
        auto* body = GetComponent<Rigidbody>();
        const float x = GetEntity().Position().x;
        // Setting the sign, not flipping it, keeps a body heading inwards if it is still past the
        // limit on the next step.
        if (x > 22)
            speed = -std::abs(speed);
        if (x < 3)
            speed = std::abs(speed);
        body->SetVelocity({speed, 0});
    }
};

// A room of 100 static wall tiles with 10 blocks moving inside it: about the size of the
// busiest level, run headless.
void BM_HeadlessFrames(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.CurrentScene();
    Entity& walls = scene.CreateEntity("Wall");
    for (int i = 0; i < 100; ++i) {
        Entity& tile = scene.CreateEntity("Tile", &walls);
        const int column = i % 25;
        const int row = i < 50 ? (i < 25 ? 0 : 11) : (i < 75 ? column % 12 : column % 12);
        // Tiles 0-49 form the two long rows, the rest the side columns: i = 80 has column 5 and
        // lands at (25.5, 5.5).
        tile.SetLocalPosition({i < 50 ? column + 0.5f : (i < 75 ? 0.5f : 25.5f), row + 0.5f});
        tile.AddComponent<BoxCollider>(Vec2{1, 1});
    }
    for (int i = 0; i < 10; ++i) {
        Entity& block = scene.CreateEntity("Block");
        // One row per block, from (3.5, 1.5) to (21.5, 10.5), all starting between the turning
        // points 3 and 22.
        block.SetLocalPosition({3.5f + i * 2, 1.5f + i});
        auto& body = block.AddComponent<Rigidbody>();
        body.SetType(BodyType::Dynamic);
        body.SetMass(0.1f);
        body.SetContinuous(true);
        block.AddComponent<BoxCollider>(Vec2{0.9f, 0.9f});
        block.AddComponent<Shuttle>(5.0f + i);
    }
    for (auto _ : state)
        engine.RunFrame(Time::kHeadlessFrame);
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrames);

}  // namespace

// Defines main, so no other file linked into the same program may do so.
BENCHMARK_MAIN();
