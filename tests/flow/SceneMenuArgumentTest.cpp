// A level handed from one scene to the next on a carrier that survives the load.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "flow/SceneMenuArgument.h"

namespace glissade::testing {
namespace {

// Only the level name is set and the rest of the reference keeps its defaults, so the tests tell
// carriers apart by that name alone.
SceneReference Level(const char* name) {
    SceneReference level;
    level.levelName = name;
    return level;
}

// Scene 0 is loaded before each test body, so there is a current scene to put carriers in. Each
// scene makes one named entity, which shows a test which scene it is in.
struct Carriers : ::testing::Test {
    engine::Engine engine;
    void SetUp() override {
        engine.RegisterScene(0, "from", [](engine::Scene& scene) { scene.CreateEntity("From"); });
        engine.RegisterScene(1, "to", [](engine::Scene& scene) { scene.CreateEntity("To"); });
        engine.LoadSceneNow(0);
    }
};

TEST_F(Carriers, TheLevelCrossesTheLoadAndTheCarrierGoesOnceTaken) {
    SceneMenuArgument::Create(engine.CurrentScene(), Level("island-hop"));
    engine.LoadScene(1);
    // The load requested above takes effect within this frame. Finding "To" then proves that the
    // carrier is looked up in the new scene.
    engine.RunFrames(1);
    ASSERT_NE(engine.CurrentScene().Find("To"), nullptr);

    const auto taken = SceneMenuArgument::RetrieveAndDestroy(engine.CurrentScene());
    ASSERT_TRUE(taken.Get());
    EXPECT_EQ(taken.Get()->scene.levelName, "island-hop") << "readable for the rest of the frame";
    engine.RunFrames(1);
    EXPECT_EQ(taken.Get(), nullptr);
    EXPECT_EQ(engine.CurrentScene().FindObjectOfType<SceneMenuArgument>(), nullptr);
    // With no carrier left the result is empty rather than an error, so a caller has to test Get
    // before reading the level.
    EXPECT_FALSE(SceneMenuArgument::RetrieveAndDestroy(engine.CurrentScene()).Get());
}

TEST_F(Carriers, OfTwoCarriersOneIsTakenAndTheOtherLeft) {
    SceneMenuArgument::Create(engine.CurrentScene(), Level("a"));
    SceneMenuArgument::Create(engine.CurrentScene(), Level("b"));
    const auto first = SceneMenuArgument::RetrieveAndDestroy(engine.CurrentScene());
    ASSERT_TRUE(first.Get());
    engine.RunFrames(1);
    const auto second = SceneMenuArgument::RetrieveAndDestroy(engine.CurrentScene());
    ASSERT_TRUE(second.Get());
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(second.Get()->scene.levelName, "b");
    // Within one frame too, a carrier already taken is not handed out again.
    SceneMenuArgument::Create(engine.CurrentScene(), Level("c"));
    SceneMenuArgument::Create(engine.CurrentScene(), Level("d"));
    // This frame clears away b, taken above. The next two calls have no frame between them, so c
    // still exists when d is asked for.
    engine.RunFrames(1);
    const auto c = SceneMenuArgument::RetrieveAndDestroy(engine.CurrentScene());
    const auto d = SceneMenuArgument::RetrieveAndDestroy(engine.CurrentScene());
    ASSERT_TRUE(c.Get() && d.Get());
    EXPECT_EQ(c.Get()->scene.levelName, "c");
    EXPECT_EQ(d.Get()->scene.levelName, "d");
}

}  // namespace
}  // namespace glissade::testing
