/*
 * Checks what a scene change and the destruction of entities do to the objects involved: which
 * live on, which go, and in what order. The tests register small scenes on an Engine, ask for a
 * load or destroy entities, and then run frames, since both requests are carried out only as a
 * frame runs. Farewell components report their end to the shared journal, and Counter counts how
 * often a sequence is resumed. Handles tell whether an object still exists, which a raw pointer
 * could not.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

// Outlives the engine of each test, so a test that reads it clears it first; otherwise it would
// find lines written under an earlier engine.
std::vector<std::string> journal;

struct Farewell : ComponentBase<Farewell> {
    std::string name;
    // Empty unless a test sets it; Get() then gives null and OnDestroy() only writes its line.
    Handle<Entity> alsoDestroy;
    explicit Farewell(std::string n) : name(std::move(n)) {}
    void OnDisable() override { journal.push_back(name + " disable"); }
    void OnDestroy() override {
        journal.push_back(name + " destroy");
        if (Entity* other = alsoDestroy.Get())
            GetScene().Destroy(*other);
    }
};

struct Counter : ComponentBase<Counter> {
    int* frames;
    explicit Counter(int* f) : frames(f) {}
    void OnStart() override {
        // The pointer is a parameter, not a capture: a coroutine copies its parameters into its
        // own frame, while captures stay in the lambda object, a temporary that is gone once the
        // call is over.
        StartSequence([](int* count) -> Sequence {
            while (true) {
                ++*count;
                co_await NextFrame();
            }
        }(frames));
    }
};

// The motion graphic of a scene change: made in one scene, fading out in the next.
TEST(SceneLoad, ASurvivorKeepsAnimatingInTheNextSceneUntilItIsDestroyedThere) {
    Engine engine;
    int sequenceFrames = 0;
    engine.RegisterScene(0, "menu", [&](Scene& scene) {
        Entity& graphic = scene.CreateEntity("Motion Graphic");
        graphic.SetSurvivesSceneLoad(true);
        graphic.AddComponent<SpriteRenderer>("curtain", Color{0, 0, 0, 0}, 1000);
        graphic.AddComponent<Counter>(&sequenceFrames);
        auto& animator = graphic.AddComponent<Animator>();
        auto fade = std::make_shared<AnimationClip>("Fade", 1.0);
        // Alpha rises by 1/60 with each frame that advances the clip, so its value tells how many
        // frames have counted.
        fade->AddTrack("", AnimatedProperty::Alpha, {{0, 0.0f}, {1.0, 1.0f}});
        animator.AddState("Fade", fade);
    });
    engine.RegisterScene(1, "level", [](Scene& scene) { scene.CreateEntity("Board"); });
    engine.LoadSceneNow(0);
    Handle<Entity> graphic = HandleTo(engine.CurrentScene().Find("Motion Graphic"));
    auto* sprite = graphic->GetComponent<SpriteRenderer>();
    engine.RunFrames(10);
    // One of the first ten frames adds nothing, so this is 9/60 = 0.15. The frame of the load
    // makes it 10/60, and twenty more make it 30/60 = 0.5.
    const float before = sprite->GetColor().a;
    engine.LoadScene(1);
    engine.RunFrames(1);
    ASSERT_EQ(engine.CurrentScene().Name(), "level");
    ASSERT_TRUE(graphic);
    EXPECT_EQ(engine.CurrentScene().Roots().front().get(), graphic.Get());  // survivors first
    EXPECT_NEAR(sprite->GetColor().a, before + 1.0f / 60, 1e-4);  // not restarted: one frame on
    engine.RunFrames(20);
    EXPECT_NEAR(sprite->GetColor().a, 0.5f, 1e-4);  // 30 of its 31 frames advanced it
    EXPECT_EQ(sequenceFrames, 31);

    Handle<Animator> animator = HandleTo(graphic->GetComponent<Animator>());
    engine.CurrentScene().Destroy(*graphic);
    engine.RunFrames(1);
    EXPECT_FALSE(graphic);
    EXPECT_FALSE(animator);
    // The sequence still ran in the frame that removed its entity, hence 32 and not 31; these
    // three frames must add nothing.
    engine.RunFrames(3);
    EXPECT_EQ(sequenceFrames, 32);  // its sequence stopped with it
    EXPECT_EQ(engine.Sequences().WaitingCount(), 0u);
}

// Later things often hold on to earlier ones, so removal runs backwards: the last root
// first, children (last first) before their parent, the last component of an entity first.
TEST(SceneLoad, EntitiesGoInTheReverseOfTheirCreationOrder) {
    for (const bool atLoad : {true, false}) {
        journal.clear();
        Engine engine;
        engine.RegisterScene(0, "old", [](Scene& scene) {
            Entity& a = scene.CreateEntity("a");
            a.AddComponent<Farewell>("a.1");
            a.AddComponent<Farewell>("a.2");
            scene.CreateEntity("a/x", &a).AddComponent<Farewell>("a/x");
            Entity& y = scene.CreateEntity("a/y", &a);
            y.AddComponent<Farewell>("a/y");
            scene.CreateEntity("a/y/z", &y).AddComponent<Farewell>("a/y/z");
            Entity& keeper = scene.CreateEntity("keeper");
            keeper.SetSurvivesSceneLoad(true);
            keeper.AddComponent<Farewell>("keeper");
            scene.CreateEntity("b").AddComponent<Farewell>("b");
        });
        engine.RegisterScene(1, "new", [](Scene&) {});
        engine.LoadSceneNow(0);
        engine.RunFrames(1);
        if (atLoad) {
            engine.LoadScene(1);
        } else {
            // a is marked before b, yet b is expected to go first: the order comes from the scene,
            // not from the calls to Destroy().
            for (const char* name : {"a", "b"})
                engine.CurrentScene().Destroy(*engine.CurrentScene().Find(name));
        }
        engine.RunFrames(1);
        std::vector<std::string> destroyed;
        // Keeps just the names: " destroy" has 8 characters, so "a/y/z destroy" becomes "a/y/z".
        for (const auto& line : journal) {
            if (line.ends_with(" destroy"))
                destroyed.push_back(line.substr(0, line.size() - 8));
        }
        // keeper stays in both cases, so b is the last root to go. In a's tree the last child,
        // a/y, has to wait for a/y/z below it; a/x follows, then a's own two components.
        EXPECT_EQ(destroyed, (std::vector<std::string>{"b", "a/y/z", "a/y", "a/x", "a.2", "a.1"}))
            << (atLoad ? "at a load" : "at the end of a frame");
        EXPECT_EQ(journal.at(0), "b disable");  // each component disabled just before
        EXPECT_EQ(journal.at(1), "b destroy");
    }
}

TEST(SceneLoad, ASurvivorDestroyedWhileTheOldSceneIsTornDownDoesNotLiveOn) {
    journal.clear();
    Engine engine;
    engine.RegisterScene(0, "old", [](Scene& scene) {
        Entity& keeper = scene.CreateEntity("keeper");
        keeper.SetSurvivesSceneLoad(true);
        keeper.AddComponent<Farewell>("keeper");
        // The load removes owner, whose OnDestroy() then destroys keeper, an entity the same load
        // would otherwise carry over.
        scene.CreateEntity("owner").AddComponent<Farewell>("owner").alsoDestroy = HandleTo(&keeper);
    });
    engine.RegisterScene(1, "new", [](Scene&) {});
    engine.LoadSceneNow(0);
    Handle<Entity> keeper = HandleTo(engine.CurrentScene().Find("keeper"));
    engine.RunFrames(1);
    engine.LoadScene(1);
    engine.RunFrames(2);
    EXPECT_FALSE(keeper);
    EXPECT_EQ(journal, (std::vector<std::string>{"owner disable", "owner destroy", "keeper disable",
                                                 "keeper destroy"}));
}

}  // namespace
