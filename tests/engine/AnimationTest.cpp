/*
 * Tests the animation code from the bottom up: easing curves, then clips that sample keyed tracks,
 * then an Animator that moves between named states and writes the sampled values to entities. The
 * animator tests share a fixture with a small entity tree, add states and transitions to its
 * animator, and then run engine frames of 1/60 s. The first state added is the one the animator
 * starts in, and a state entered during a frame shows its time 0 in that frame, so the frame
 * counts below are often one more than the clip's length.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

// One point on a curve: the eased value expected at progress t.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Easing, KeyPointsOfEveryEase) {
    // The plain eases are cubic: EaseIn at 0.5 is 0.5^3 = 0.125, and EaseInOut at 0.25 is 4 *
    // 0.25^3 = 0.0625. Progress outside 0 to 1 is clamped first, so -1 gives 0 and 2 gives 1. Step
    // stays at 0 until t reaches 1. The back eases leave the range 0 to 1 on purpose, so callers
    // can't count on a result inside it.
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f, 0.5f},        {Ease::EaseIn, 0.5f, 0.125f},
        {Ease::EaseOut, 0.5f, 0.875f},     {Ease::EaseInOut, 0.25f, 0.0625f},
        {Ease::EaseInOut, 0.5f, 0.5f},     {Ease::EaseInOut, 0.75f, 0.9375f},
        {Ease::Step, 0.99f, 0.0f},         {Ease::Linear, -1.0f, 0.0f},
        {Ease::EaseOut, 2.0f, 1.0f},       {Ease::BackOut, 0.5f, 1.0876975f},
        {Ease::BackIn, 0.5f, -0.0876975f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << int(c.ease) << " at " << c.t;
    // Whatever a curve does in between, it must start at 0 and end at 1, or a track would jump at
    // its keys.
    for (Ease ease : {Ease::Linear, Ease::EaseIn, Ease::EaseOut, Ease::EaseInOut, Ease::BackIn,
                      Ease::BackOut, Ease::Step}) {
        EXPECT_FLOAT_EQ(Evaluate(ease, 0), 0) << int(ease);
        EXPECT_FLOAT_EQ(Evaluate(ease, 1), 1) << int(ease);
    }
    float highest = 0;
    for (int i = 0; i <= 100; ++i)
        highest = std::max(highest, Evaluate(Ease::BackOut, static_cast<float>(i) / 100));
    EXPECT_NEAR(highest, 1.1f, 0.01f);  // a pop-in overshoots by about a tenth
}

TEST(AnimationClip, SamplesBetweenKeysAndHoldsOrWrapsOutsideThem) {
    AnimationClip clip("Pulse", 1.0, true);
    // The keys are given out of order. An ease belongs to the key it leads to, so EaseIn shapes
    // the stretch from 0 to 0.5 s.
    clip.AddTrack("", AnimatedProperty::LocalScale,
                  {{0.5, 2.0f, Ease::EaseIn}, {0.0, 1.0f}, {1.0, 1.0f}});
    const AnimationTrack& track = clip.Tracks().at(0);
    EXPECT_EQ(track.keys.front().time, 0.0);  // put in time order
    EXPECT_FLOAT_EQ(track.Sample(-1).v[0], 1);
    EXPECT_FLOAT_EQ(track.Sample(0.25).v[0], 1.125f);  // eased in: 1 + 0.5^3
    EXPECT_FLOAT_EQ(track.Sample(0.25).v[2], 1);       // a uniform scale leaves z at 1
    EXPECT_FLOAT_EQ(track.Sample(0.5).v[0], 2);
    // The track holds its last key even though the clip loops. Wrapping is done by LocalTime,
    // before a track is sampled.
    EXPECT_FLOAT_EQ(track.Sample(9).v[0], 1);
    EXPECT_DOUBLE_EQ(clip.LocalTime(1.25), 0.25);
    // A clip that does not loop stops at its length instead of wrapping.
    EXPECT_DOUBLE_EQ(AnimationClip("Once", 1.0).LocalTime(1.25), 1.0);
}

TEST(AnimationClip, ATrackWhoseValuesDoNotFitItsPropertyIsLeftOut) {
    int warnings = 0;
    log::Capture capture(
        [&](log::Level level, std::string_view) { warnings += level == log::Level::Warning; });
    AnimationClip clip("Bad", 1.0);
    // Three ways not to fit: a colour given for a scale, no keys at all, and a colour track whose
    // second key is a single number. One bad key drops the whole track, and each dropped track
    // logs one warning.
    clip.AddTrack("", AnimatedProperty::LocalScale, {{0, Color::White()}});
    clip.AddTrack("", AnimatedProperty::Alpha, {});
    clip.AddTrack("", AnimatedProperty::Color, {{0, Color::White()}, {1, 0.5f}});
    EXPECT_TRUE(clip.Tracks().empty());
    EXPECT_EQ(warnings, 3);
}

// One list for all Journal behaviours, so that the order of calls across several of them can be
// compared. It outlives a test, so SetUp empties it.
std::vector<std::string> journal;

// Writes down each enter and exit it hears, as in "first enter Idle". The tag tells apart
// behaviours on the same state.
struct Journal : StateBehaviourBase<Journal> {
    std::string tag;
    explicit Journal(std::string t) : tag(std::move(t)) {}
    void OnStateEnter(Animator&, const AnimatorState& s) override {
        journal.push_back(tag + " enter " + s.name);
    }
    void OnStateExit(Animator&, const AnimatorState& s) override {
        journal.push_back(tag + " exit " + s.name);
    }
};

// Makes a clip with one alpha track, running from one value to the other over its whole length.
// The path is relative to the animator's entity, with "/" between levels. Equal ends give a
// constant alpha, which the tests use to see which state is writing.
std::shared_ptr<AnimationClip> Fade(std::string path, float from, float to, double seconds = 0.5) {
    // The name is built from the path here, before the next line moves the path away.
    auto clip = std::make_shared<AnimationClip>("Fade " + path, seconds);
    clip->AddTrack(std::move(path), AnimatedProperty::Alpha, {{0, from}, {seconds, to}});
    return clip;
}

// A dialog-like entity: a panel with a title, each with a sprite, and the animator on the
// root.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal.clear();
        root = &engine.CurrentScene().CreateEntity("Dialog");
        Entity& panel = engine.CurrentScene().CreateEntity("Panel", root);
        Entity& title = engine.CurrentScene().CreateEntity("Title", &panel);
        // Both sprites start with alpha 0 and different colours, so a test can tell which one was
        // written and whether its other channels were kept.
        panelSprite = &panel.AddComponent<SpriteRenderer>("panel", Color{1, 0.5f, 0, 0}, 0);
        titleSprite = &title.AddComponent<SpriteRenderer>("title", Color{0, 0, 1, 0}, 1);
        animator = &root->AddComponent<Animator>();
    }

    // Each test gets a fresh engine. It owns the scene, and the pointers below only refer into it.
    Engine engine;
    Entity* root = nullptr;
    SpriteRenderer* panelSprite = nullptr;
    SpriteRenderer* titleSprite = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, AHalfSecondFadeSetsAnAlphaEachFrameAndEndsOnTheTarget) {
    animator->AddState("Idle");
    animator->AddState("FadeIn", Fade("Panel/Title", 0, 1));
    // Settles the animator in Idle, which has no clip, so the fade starts from Play and not as the
    // starting state.
    engine.RunFrames(2);
    animator->Play("FadeIn");
    EXPECT_EQ(titleSprite->GetColor().a, 0);  // set at once, before the frame draws
    std::vector<float> alphas{titleSprite->GetColor().a};
    // Runs 10 frames longer than the fade and records only changes, so a value that still moved
    // after the end would make the list too long.
    for (int frame = 0; frame < 40; ++frame) {
        engine.RunFrames(1);
        if (titleSprite->GetColor().a != alphas.back())
            alphas.push_back(titleSprite->GetColor().a);
    }
    ASSERT_EQ(alphas.size(), 31u);  // 0, then 30 frames of 1/60 s
    // Entry 15 is 15 of 30 frames, half way from 0 to 1.
    EXPECT_NEAR(alphas[15], 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(alphas.back(), 1);
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
    EXPECT_EQ(titleSprite->GetColor().b, 1);  // alpha keeps the colour
    EXPECT_EQ(panelSprite->GetColor().a, 0);  // and only the target changes
}

TEST_F(AnimatorTest, ClipsAnimateColourScalePositionAndRotationOfTheirTargets) {
    auto pop = std::make_shared<AnimationClip>("Pop", 0.5);
    // BackOut sits on the second key and so shapes the way up from 0 to 1.
    pop->AddTrack("Panel", AnimatedProperty::LocalScale, {{0, 0.0f}, {0.5, 1.0f, Ease::BackOut}});
    pop->AddTrack("Panel", AnimatedProperty::LocalPosition, {{0, Vec2{0, -2}}, {0.5, Vec2{0, 0}}});
    // This track ends at 0.25 s, half way through the clip, and must hold its last angle for the
    // rest.
    pop->AddTrack("Panel/Title", AnimatedProperty::LocalRotation, {{0, -90.0f}, {0.25, 0.0f}});
    pop->AddTrack("Panel/Title", AnimatedProperty::Color,
                  {{0, Color::Clear()}, {0.5, Color{1, 1, 0, 1}}});
    animator->AddState("Pop", pop);
    Entity& panel = *root->FindChild("Panel");
    engine.RunFrames(1);  // the default state starts at 0
    // A uniform scale of 0 sets x and y but not z.
    EXPECT_EQ(panel.LocalScale(), (Vec3{0, 0, 1}));
    EXPECT_EQ(panel.LocalPosition(), (Vec3{0, -2, 0}));
    float widest = 0;
    // 30 frames of 1/60 s are the clip's 0.5 s. The widest scale is gathered on the way, because
    // the overshoot is gone by the end.
    for (int i = 0; i < 30; ++i) {
        engine.RunFrames(1);
        widest = std::max(widest, panel.LocalScale().x);
    }
    EXPECT_GT(widest, 1.05f);  // overshoots, then settles
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 1);
    EXPECT_NEAR(panel.LocalPosition().y, 0, 1e-5);
    EXPECT_FLOAT_EQ(panel.FindChild("Title")->LocalRotation(), 0);
    EXPECT_EQ(titleSprite->GetColor(), (Color{1, 1, 0, 1}));
}

TEST_F(AnimatorTest, TriggersDriveTransitionsAndAreConsumedByThem) {
    animator->AddState("Hidden", Fade("Panel", 0, 0, 0.1));
    animator->AddState("Shown", Fade("Panel", 1, 1, 0.1));
    animator->AddTransition({.from = "Hidden", .to = "Shown", .trigger = "Show"});
    animator->AddTransition({.from = "Shown", .to = "Hidden", .trigger = "Hide"});
    engine.RunFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    // The triggers were never added by themselves: naming them in a transition registers them, in
    // the order of the transitions.
    EXPECT_EQ(animator->TriggerNames(), (std::vector<std::string>{"Show", "Hide"}));

    animator->SetTrigger("Hide");  // nothing from Hidden uses it: it waits
    animator->SetTrigger("Show");
    engine.RunFrames(1);
    // Hide is set and would lead on from Shown, yet the state is still Shown: a frame takes one
    // transition here, and the next one waits for the next frame.
    EXPECT_EQ(animator->CurrentStateName(), "Shown");
    EXPECT_EQ(panelSprite->GetColor().a, 1);
    EXPECT_FALSE(animator->IsTriggerSet("Show"));
    EXPECT_TRUE(animator->IsTriggerSet("Hide"));
    engine.RunFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    EXPECT_FALSE(animator->IsTriggerSet("Hide"));
    engine.RunFrames(5);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");  // each trigger moved it once

    animator->SetTrigger("Show");
    // A trigger withdrawn before a frame runs has no effect.
    animator->ResetTrigger("Show");
    engine.RunFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
}

TEST_F(AnimatorTest, ExitTimeMovesOnWhenTheClipHasPlayedAndBehavioursHearItInOrder) {
    animator->AddState("Idle");
    animator->AddState("PreActive", Fade("Panel", 0, 1));
    animator->AddState("Active");
    animator->AddTransition({.from = "Idle", .to = "PreActive", .trigger = "Open"});
    // The exit time counts in clip lengths, not seconds: 1.0 means the whole clip, here 0.5 s.
    // With no trigger, reaching it is enough to leave.
    animator->AddTransition({.from = "PreActive", .to = "Active", .exitTime = 1.0});
    for (const char* state : {"Idle", "PreActive", "Active"}) {
        animator->AddBehaviour<Journal>(state, "first");
        animator->AddBehaviour<Journal>(state, "second");
    }
    engine.RunFrames(1);
    animator->SetTrigger("Open");
    engine.RunFrames(1);
    // Read after the frame that entered PreActive, so the difference counts only the frames that
    // follow.
    const auto opened = engine.GetTime().frame;
    ASSERT_TRUE(engine.RunUntil([&] { return animator->CurrentStateName() == "Active"; }, 100));
    EXPECT_EQ(engine.GetTime().frame - opened, 31u);  // 30 frames to play 0.5 s, then leave
    EXPECT_EQ(panelSprite->GetColor().a, 1);
    // Behaviours are called in the order they were added, and all of a state's exits come before
    // the first enter of the next state.
    EXPECT_EQ(journal,
              (std::vector<std::string>{
                  "first enter Idle", "second enter Idle", "first exit Idle", "second exit Idle",
                  "first enter PreActive", "second enter PreActive", "first exit PreActive",
                  "second exit PreActive", "first enter Active", "second enter Active"}));
}

TEST_F(AnimatorTest, AnyStateTransitionsFireFromEveryStateButNotIntoTheirOwn) {
    animator->AddState("A");
    animator->AddState("B");
    animator->AddState("Gone", Fade("Panel", 1, 0, 0.1));
    animator->AddBehaviour<Journal>("Gone", "g");
    animator->AddTransition({.from = "A", .to = "B", .trigger = "Next"});
    // The transition leaves from whatever state is current. Without canTransitionToSelf it is
    // skipped when that state is its own target, and a skipped transition does not use up its
    // trigger.
    animator->AddTransition(
        {.from = std::string(Animator::kAnyState), .to = "Gone", .trigger = "Vanish"});
    animator->AddTransition({.from = std::string(Animator::kAnyState),
                             .to = "A",
                             .trigger = "Reset",
                             .canTransitionToSelf = true});
    for (const char* start : {"A", "B"}) {
        animator->Play(start);
        animator->SetTrigger("Vanish");
        engine.RunFrames(1);
        EXPECT_EQ(animator->CurrentStateName(), "Gone") << start;
    }
    animator->SetTrigger("Vanish");
    engine.RunFrames(2);
    EXPECT_TRUE(animator->IsTriggerSet("Vanish"));  // Gone does not enter Gone again
    // Two entries, one for each start state. The extra Vanish added none.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "g enter Gone"), 2);

    // Vanish is still waiting from above and would take the animator from A back to Gone, so it
    // has to be cleared first.
    animator->ResetTrigger("Vanish");
    animator->Play("A");
    animator->SetTrigger("Next");
    // A to B was added before the Reset transition and its trigger is set too, but the any-state
    // one is still chosen. Next stays set because its transition did not fire.
    animator->SetTrigger("Reset");  // any-state transitions come first, and may re-enter
    engine.RunFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "A");
    EXPECT_TRUE(animator->IsTriggerSet("Next"));
}

TEST_F(AnimatorTest, BoolAndIntConditionsGateTransitions) {
    // Values used in conditions are added by hand. The bool starts out false, as the animator
    // staying in Locked shows.
    animator->AddBool("Unlocked");
    animator->AddInt("Stars");
    animator->AddState("Locked");
    animator->AddState("Open");
    animator->AddState("Gold");
    // All conditions of a transition must hold, and Greater is strict: the stars must be above 2.
    // This one is added before the wider transition to Open, because the first that passes is
    // taken.
    animator->AddTransition(
        {.from = "Locked",
         .to = "Gold",
         .conditions = {{"Unlocked", ConditionMode::If}, {"Stars", ConditionMode::Greater, 2}}});
    animator->AddTransition(
        {.from = "Locked", .to = "Open", .conditions = {{"Unlocked", ConditionMode::If}}});
    engine.RunFrames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Locked");
    animator->SetInt("Stars", 3);
    engine.RunFrames(1);
    // Three stars satisfy one condition of two, so nothing moves yet.
    EXPECT_EQ(animator->CurrentStateName(), "Locked");
    animator->SetBool("Unlocked", true);
    engine.RunFrames(1);
    // Both transitions pass now, and the one added first wins.
    EXPECT_EQ(animator->CurrentStateName(), "Gold");
}

// Changes the state from inside the enter call, while the outer Play is still at work.
struct PlaysOnEnter : StateBehaviourBase<PlaysOnEnter> {
    void OnStateEnter(Animator& animator, const AnimatorState&) override { animator.Play("Rest"); }
};

TEST_F(AnimatorTest, ABehaviourThatChangesTheStateWinsOverTheChangeInProgress) {
    animator->AddState("Rest", Fade("Panel", 0.25f, 0.25f));
    animator->AddState("Bounce", Fade("Panel", 1, 1));
    animator->AddBehaviour<Journal>("Rest", "j");
    animator->AddBehaviour<Journal>("Bounce", "j");
    // Added after the Journal on Bounce, so that the entry is written down before this one moves
    // on to Rest.
    animator->AddBehaviour<PlaysOnEnter>("Bounce");
    engine.RunFrames(1);
    animator->Play("Bounce");
    // The inner Play ran to its end inside the outer one, and the outer one must not put Bounce
    // back when it resumes.
    EXPECT_EQ(animator->CurrentStateName(), "Rest");
    EXPECT_EQ(panelSprite->GetColor().a, 0.25f);  // Bounce's values never land
    EXPECT_EQ(journal, (std::vector<std::string>{"j enter Rest", "j exit Rest", "j enter Bounce",
                                                 "j exit Bounce", "j enter Rest"}));
}

TEST_F(AnimatorTest, ABlendMixesTheTwoStatesForItsDuration) {
    animator->AddState("Dim", Fade("Panel", 0, 0));
    animator->AddState("Lit", Fade("Panel", 1, 1));
    // The duration is in seconds: 0.1 s is 6 frames.
    animator->AddTransition({.from = "Dim", .to = "Lit", .trigger = "On", .duration = 0.1});
    engine.RunFrames(1);
    animator->SetTrigger("On");
    engine.RunFrames(1);
    EXPECT_TRUE(animator->IsInTransition());
    // The frame that starts the blend gives the new state no weight yet.
    EXPECT_EQ(panelSprite->GetColor().a, 0);
    engine.RunFrames(3);
    // 3 of 6 frames give equal weights, so alphas 0 and 1 mix to 0.5.
    EXPECT_NEAR(panelSprite->GetColor().a, 0.5f, 1e-4);
    engine.RunFrames(3);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(panelSprite->GetColor().a, 1);
}

TEST_F(AnimatorTest, BadNamesAreLoggedOnceAndChangeNothing) {
    std::vector<std::string> warnings;
    log::Capture capture([&](log::Level level, std::string_view line) {
        if (level == log::Level::Warning)
            warnings.emplace_back(line);
    });
    auto clip = std::make_shared<AnimationClip>("Loop", 0.1, true);
    // Two of the three tracks can't find what they should write to. They must not stop the good
    // one between them.
    clip->AddTrack("Panel/Missing", AnimatedProperty::Alpha, {{0, 1.0f}});
    clip->AddTrack("Panel", AnimatedProperty::Alpha, {{0, 0.5f}});
    clip->AddTrack("", AnimatedProperty::Alpha, {{0, 0.5f}});  // the root has no sprite
    animator->AddState("Loop", clip);
    animator->Play("Nowhere");
    animator->SetTrigger("Nothing");
    // A failed call tells its caller as well as the log: AddTransition returns false, and
    // AddBehaviour returns null.
    EXPECT_FALSE(animator->AddTransition({.from = "Loop", .to = "Elsewhere"}));
    EXPECT_EQ(animator->AddBehaviour<Journal>("Elsewhere", "x"), nullptr);
    // The clip is 6 frames long, so it loops several times. A warning repeated per frame or per
    // loop would push the count past six.
    engine.RunFrames(30);
    EXPECT_EQ(animator->CurrentStateName(), "Loop");
    EXPECT_EQ(panelSprite->GetColor().a, 0.5f);  // the good track plays
    // The four bad calls come first, one warning each. The two track warnings follow, because
    // targets are looked up when the clip plays and not when its state is added.
    ASSERT_EQ(warnings.size(), 6u);
    EXPECT_NE(warnings[4].find("Panel/Missing"), std::string::npos) << warnings[4];
    EXPECT_NE(warnings[5].find("nothing with a colour"), std::string::npos) << warnings[5];
}

// Keeps its count in the object itself, so a behaviour shared between two animators would show up
// in it.
struct CountsEntries : StateBehaviourBase<CountsEntries> {
    int entries = 0;
    void OnStateEnter(Animator&, const AnimatorState&) override { ++entries; }
};

TEST_F(AnimatorTest, ACopiedEntityAnimatesItsOwnTargetsWithItsOwnBehaviours) {
    animator->AddState("Idle");
    animator->AddState("Show", Fade("Panel", 0, 1, 0.1));
    auto* original = animator->AddBehaviour<CountsEntries>("Show");
    engine.RunFrames(1);
    // Copied after the states and the behaviour were added, so the copy has to bring them along.
    Entity& copy = engine.CurrentScene().Copy(*root, nullptr);
    auto* copiedAnimator = copy.GetComponent<Animator>();
    engine.RunFrames(1);
    copiedAnimator->Play("Show");
    // The fade needs 6 frames, and the rest is margin.
    engine.RunFrames(10);
    EXPECT_EQ(copy.FindChild("Panel")->GetComponent<SpriteRenderer>()->GetColor().a, 1);
    EXPECT_EQ(panelSprite->GetColor().a, 0);
    // The copy entered Show, but with a behaviour of its own, so the original's count did not
    // move.
    EXPECT_EQ(original->entries, 0);
}

}  // namespace
