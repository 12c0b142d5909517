/*
 * Pins down the order of work within a frame by having components write to one shared journal,
 * which is then compared whole with an expected list. Recorder starts four sequences with
 * different waits, and its frame tick triggers both the destruction and the awaited condition. A
 * second test checks how many physics steps headless frames produce.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

// Shared by the components here and global, so a test must clear it before running frames.
std::vector<std::string> journal;

class Recorder : public ComponentBase<Recorder> {
  public:
    bool conditionMet = false;
    Entity* doomedInFrame1 = nullptr;

    void OnStart() override {
        journal.push_back("start");
        StartSequence(WaitForNextFrame());
        StartSequence(WaitForEndOfFrameTwice());
        StartSequence(WaitForSeconds());
        StartSequence(WaitForCondition());
    }
    void OnPhysicsStep() override { journal.push_back("physics-step"); }
    void OnTriggerEnter(Collider&) override { journal.push_back("trigger-enter"); }
    void OnFrameTick() override {
        const auto frame = GetEngine().GetTime().frame;
        journal.push_back("tick-" + std::to_string(frame));
        // Destruction is deferred: "destroyed" is expected only after "end-of-frame-1", not
        // straight after "tick-1".
        if (frame == 1 && doomedInFrame1)
            GetScene().Destroy(*doomedInFrame1);
        // Set in the tick of frame 2 and seen in that same frame, since "until" is expected after
        // "tick-2".
        if (frame == 2)
            conditionMet = true;
    }

  private:
    Sequence WaitForNextFrame() {
        co_await NextFrame();
        journal.push_back("next-frame");
    }
    Sequence WaitForEndOfFrameTwice() {
        co_await EndOfFrame();
        journal.push_back("end-of-frame-1");
        // Awaited during the end-of-frame phase, this must wait for the next frame's phase rather
        // than resume in the current one.
        co_await EndOfFrame();
        journal.push_back("end-of-frame-2");
    }
    Sequence WaitForSeconds() {
        // Shorter than one 0.02 frame, yet it resumes only in frame 2, after the tick.
        co_await Seconds(0.01);
        journal.push_back("seconds");
    }
    Sequence WaitForCondition() {
        co_await Until([this] { return conditionMet; });
        journal.push_back("until");
    }
};

class DestroyReporter : public ComponentBase<DestroyReporter> {
  public:
    void OnDestroy() override { journal.push_back("destroyed"); }
};

TEST(FrameOrder, TwoFramesRunTheirPhasesInOrder) {
    journal.clear();
    Engine engine;
    Scene& scene = engine.CurrentScene();

    Entity& pad = scene.CreateEntity("pad");
    pad.AddComponent<BoxCollider>(Vec2{1, 1}, true);

    // Neither entity is moved, so the 0.9 box overlaps the pad from the first physics step and
    // "trigger-enter" comes before "tick-1".
    Entity& mover = scene.CreateEntity("mover");
    mover.AddComponent<Rigidbody>().SetType(BodyType::Dynamic);
    mover.AddComponent<BoxCollider>(Vec2{0.9f, 0.9f});
    Recorder& recorder = mover.AddComponent<Recorder>();

    Entity& doomed = scene.CreateEntity("doomed");
    doomed.AddComponent<DestroyReporter>();
    recorder.doomedInFrame1 = &doomed;

    // Frames of one physics step each.
    engine.RunFrame(0.02);
    engine.RunFrame(0.02);

    const std::vector<std::string> expected = {
        "start",          "physics-step", "trigger-enter", "tick-1",
        "end-of-frame-1", "destroyed",    "physics-step",  "tick-2",
        "next-frame",     "seconds",      "until",         "end-of-frame-2",
    };
    EXPECT_EQ(journal, expected);
}

TEST(FrameOrder, HeadlessFramesRunFiftyPhysicsStepsPerSecond) {
    Engine engine;
    engine.RunFrames(60);
    // 60 frames cover one second, which holds 50 steps of 0.02, so some frames run no step.
    EXPECT_EQ(engine.GetTime().physicsSteps, 50u);
    EXPECT_EQ(engine.GetTime().frame, 60u);
    EXPECT_NEAR(engine.GetTime().now, 1.0, 1e-9);
}

}  // namespace
