// The animation diagnostic: a line for every entry into a watched state, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "testing/DebugAnimatorState.h"

namespace glissade::testing {
namespace {

TEST(DebugAnimatorState, EachEntryIntoAWatchedStateWritesItsStateAndTheGameTime) {
    engine::Engine engine;
    engine::Animator* animator = nullptr;
    engine.RegisterScene(0, "animated", [&](engine::Scene& scene) {
        engine::Entity& e = scene.CreateEntity("Animated");
        animator = &e.AddComponent<engine::Animator>();
        animator->AddState("Idle");
        animator->AddState("Pop", std::make_shared<engine::AnimationClip>("Pop", 0.5));
        // Both transitions wait for a trigger, so the test decides in which frame Pop is entered
        // or left.
        animator->AddTransition({.from = "Idle", .to = "Pop", .trigger = "Go"});
        animator->AddTransition({.from = "Pop", .to = "Idle", .trigger = "Back"});
        ASSERT_NE(animator->AddBehaviour<DebugAnimatorState>("Pop"), nullptr);
    });
    engine.LoadSceneNow(0);
    std::vector<std::string> lines;
    // The capture lives to the end of the test and keeps just the lines of the diagnostic, so that
    // other logging by the engine cannot upset the counts below.
    engine::log::Capture capture([&](engine::log::Level, std::string_view line) {
        if (line.starts_with("OnStateEnter"))
            lines.emplace_back(line);
    });
    engine.RunFrames(3);
    EXPECT_TRUE(lines.empty()) << "Idle is not watched";
    animator->SetTrigger("Go");
    engine.RunFrames(1);
    ASSERT_EQ(lines.size(), 1u);
    // Read straight after the single frame in which Pop was entered: the clock still shows that
    // frame's time, which the line must carry. Running another frame first would make the two
    // differ.
    const std::string time = fmt::format("{}", engine.GetTime().now);
    EXPECT_EQ(lines[0], "OnStateEnter {state: Pop, length: 0.5, speed: 1} " + time);
    EXPECT_EQ(animator->CurrentStateName(), "Pop");
    animator->SetTrigger("Back");
    // Pop has to be left before Go can enter it again; the count of two below also shows that
    // going back to Idle wrote nothing.
    engine.RunFrames(2);
    animator->SetTrigger("Go");
    engine.RunFrames(1);
    EXPECT_EQ(lines.size(), 2u) << "once for each entry";
}

}  // namespace
}  // namespace glissade::testing
