/*
 * Drives a button on a canvas with a simulated pointer and the Submit key, and checks its clicks,
 * visible state and tint, and what the engine's input state reports. The fixture builds a fresh
 * scene for each test and subscribes a click counter; the tests then press, move and release,
 * reading the results after each step. The same tests run once with a mouse and once with a
 * finger, apart from the hover test, which is for the mouse alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "tests/support/Pointer.h"

namespace {

using engine::UIButton;
using engine::Vec2;
using State = engine::UIButton::State;

// Counts a button's clicks and the frames they came in.
struct Clicks {
    int count = 0;
    std::uint64_t frame = 0;
    // The handler keeps this counter's address and a reference to the engine, so both must outlive
    // any click of the button, and the counter must not be moved or copied in place of the
    // original.
    void Watch(UIButton& button, engine::Engine& engine) {
        button.Click.Subscribe([this, &engine] {
            ++count;
            frame = engine.GetTime().frame;
        });
    }
};

// A 1080 x 1920 screen with a canvas and a 400 x 200 button in its middle, labelled.
struct UiButtons : ::testing::TestWithParam<bool> {
    engine::Engine engine;
    engine::Entity* canvas = nullptr;
    UIButton* button = nullptr;
    engine::UIImage* image = nullptr;
    Clicks clicks;
    // Declared after the engine because members are built in order and the pointer takes a
    // reference to it. The parameter is true for touch and false for the mouse.
    glissade::testing::Pointer pointer{engine, GetParam()};
    const Vec2 centre{540, 960};
    // The button is 200 units high around y 960, so it ends at 1060 on this screen and y 1200 is
    // well clear of it.
    const Vec2 outside{540, 1200};

    void SetUp() override {
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        // The builder fills in the fixture's pointers when the scene is loaded, so they are null
        // until then.
        engine.RegisterScene(0, "ui", [this](engine::Scene& scene) {
            canvas = &scene.CreateEntity("Canvas");
            canvas->AddComponent<engine::Canvas>();
            // AddButton goes through CurrentScene(), so it relies on the scene being current
            // already while its builder runs. It also needs the canvas entity as parent, which is
            // why that is made first.
            button = &AddButton("Button", {0, 0});
            image = button->GetComponent<engine::UIImage>();
            engine::Entity& label = scene.CreateEntity("Label", &button->GetEntity());
            label.AddComponent<engine::RectTransform>().Stretch();
            label.AddComponent<engine::UIText>("Play");
        });
        engine.LoadSceneNow(0);
        // Has to follow the load, since the button does not exist before it.
        clicks.Watch(*button, engine);
        engine.RunFrames(1);
    }
    // The position is an offset from the canvas centre to the button's own centre. The image comes
    // with the button because it is what presses hit and what shows the state tint.
    UIButton& AddButton(const std::string& name, Vec2 at) {
        engine::Entity& e = engine.CurrentScene().CreateEntity(name, canvas);
        e.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, at, {400, 200});
        e.AddComponent<engine::UIImage>("ui-panel", engine::Color{0.2f, 0.6f, 0.9f, 1});
        return e.AddComponent<UIButton>();
    }
    void Tap(Vec2 at) {
        pointer.PressOnScreen(at);
        pointer.Release();
    }
    bool Touch() const { return GetParam(); }
};

TEST_P(UiButtons, APressAndAReleaseOnTheButtonIsOneClick) {
    EXPECT_EQ(button->CurrentState(), State::Normal);
    pointer.PressOnScreen(centre + Vec2{150, 80});  // near a corner
    EXPECT_EQ(clicks.count, 0) << "the release clicks, not the press";
    EXPECT_EQ(button->CurrentState(), State::Pressed);
    EXPECT_EQ(image->StateTint(), button->pressedColor);
    const auto* rect = button->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->drawScale, (Vec2{button->pressedScale, button->pressedScale}));
    // The event system remembers the pressed button separately from the button's own state; the
    // last check of this test expects it to be forgotten again.
    EXPECT_EQ(engine.Ui().Pressed(), button);

    pointer.Release();
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(clicks.frame, engine.GetTime().frame) << "in the frame of the release";
    EXPECT_EQ(rect->drawScale, (Vec2{1, 1}));
    // The mouse still hovers over it; a finger that lifted does not.
    EXPECT_EQ(button->CurrentState(), Touch() ? State::Normal : State::Highlighted);
    // A further frame without input shows that the release is not counted twice.
    pointer.Frame();
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(engine.Ui().Pressed(), nullptr);
}

TEST_P(UiButtons, AReleaseOffTheButtonIsNoClickUnlessThePointerCameBack) {
    pointer.PressOnScreen(centre);
    pointer.MoveOnScreen(outside);
    EXPECT_NE(button->CurrentState(), State::Pressed) << "pressed only while on it";
    pointer.Release();
    EXPECT_EQ(clicks.count, 0);

    pointer.PressOnScreen(centre);
    pointer.MoveOnScreen(outside);
    // Moving off the button does not drop the press: x 440 is inside its span of 340 to 740, so it
    // shows as pressed again and the release counts.
    pointer.MoveOnScreen(centre + Vec2{-100, 0});
    EXPECT_EQ(button->CurrentState(), State::Pressed);
    pointer.Release();
    EXPECT_EQ(clicks.count, 1);

    // A press that began elsewhere clicks nothing where it ends.
    pointer.PressOnScreen(outside);
    pointer.MoveOnScreen(centre);
    EXPECT_NE(button->CurrentState(), State::Pressed);
    pointer.Release();
    EXPECT_EQ(clicks.count, 1);
}

TEST_P(UiButtons, ADisabledButtonShowsItAndNeverClicksButStillTakesThePress) {
    button->SetInteractable(false);
    EXPECT_EQ(button->CurrentState(), State::Disabled);
    EXPECT_EQ(image->StateTint(), button->disabledColor);
    pointer.PressOnScreen(centre);
    // A disabled button still claims the press for the interface, so that it does not fall through
    // to whatever lies behind.
    EXPECT_TRUE(engine.Input().pressOnUi);
    EXPECT_EQ(button->CurrentState(), State::Disabled);
    pointer.Release();
    EXPECT_EQ(clicks.count, 0);
    EXPECT_FALSE(button->Activate());
    pointer.Key(engine::Key::Submit);
    EXPECT_EQ(clicks.count, 0);

    // Made interactable while held, a press that began disabled still clicks nothing.
    pointer.PressOnScreen(centre);
    button->SetInteractable(true);
    // No frame runs in between: changing interactability updates the tint at once.
    EXPECT_EQ(image->StateTint(), button->normalColor);
    pointer.Release();
    EXPECT_EQ(clicks.count, 0);
    // Disabled while held: no click either.
    pointer.PressOnScreen(centre);
    button->SetInteractable(false);
    pointer.Release();
    EXPECT_EQ(clicks.count, 0);
    button->SetInteractable(true);
    // An ordinary tap still works, so the cancelled presses above left nothing behind.
    Tap(centre);
    EXPECT_EQ(clicks.count, 1);
}

TEST_P(UiButtons, TheTopmostTargetTakesThePress) {
    // A second button drawn later, overlapping the first one's right half.
    UIButton& upper = AddButton("Upper", {200, 0});
    Clicks upperClicks;
    upperClicks.Watch(upper, engine);
    // The first button spans x 340 to 740 and the upper one 540 to 940. This tap at x 640 is in
    // both, and the later sibling wins.
    Tap(centre + Vec2{100, 0});
    EXPECT_EQ(upperClicks.count, 1);
    EXPECT_EQ(clicks.count, 0);
    Tap(centre + Vec2{-100, 0});  // the first button's uncovered half
    EXPECT_EQ(clicks.count, 1);

    // An image that is no raycast target lets presses through.
    upper.GetComponent<engine::UIImage>()->raycastTarget = false;
    Tap(centre + Vec2{100, 0});
    EXPECT_EQ(clicks.count, 2);
    EXPECT_EQ(upperClicks.count, 1);

    // A label that is a raycast target belongs to its button; an inactive button is gone.
    button->GetEntity().Children().front()->GetComponent<engine::UIText>()->raycastTarget = true;
    // Made a target again, so that only being inactive can let the next tap through to the first
    // button.
    upper.GetComponent<engine::UIImage>()->raycastTarget = true;
    upper.GetEntity().SetActive(false);
    Tap(centre + Vec2{100, 0});
    EXPECT_EQ(clicks.count, 3);
    EXPECT_EQ(upperClicks.count, 1);
}

TEST_P(UiButtons, TheInputStateSaysWhenThePressBelongsToTheInterface) {
    // A reference, not a copy, so the checks below see the values of the latest frame.
    engine::InputState& input = engine.Input();
    pointer.PressOnScreen(outside);
    EXPECT_FALSE(input.pressOnUi);
    EXPECT_FALSE(input.pointerOverUi);
    pointer.MoveOnScreen(centre);
    // The two flags differ: pressOnUi is settled where the press begins and holds through its
    // release, while pointerOverUi follows the pointer.
    EXPECT_FALSE(input.pressOnUi) << "it began off the interface";
    EXPECT_TRUE(input.pointerOverUi);
    pointer.Release();

    pointer.PressOnScreen(centre);
    EXPECT_TRUE(input.pressOnUi);
    pointer.MoveOnScreen(outside);
    EXPECT_TRUE(input.pressOnUi) << "however far it goes";
    EXPECT_FALSE(input.pointerOverUi);
    pointer.Release();
    EXPECT_TRUE(input.pressOnUi) << "its release too";
    pointer.Frame();
    EXPECT_FALSE(input.pressOnUi);

    // A scene without a canvas claims nothing.
    pointer.PressOnScreen(centre);
    // Disabled in the middle of a press, the canvas also takes the pending click with it.
    canvas->GetComponent<engine::Canvas>()->SetEnabled(false);
    pointer.Frame();
    EXPECT_FALSE(input.pointerOverUi);
    pointer.Release();
    EXPECT_EQ(clicks.count, 0);
}

// Covers every UiButtons test, including those defined further down.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, UiButtons, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Touch" : "Mouse"; });

// A type of its own, so that its tests can be instantiated for the mouse only; a finger has no
// hover.
struct UiMouse : UiButtons {};

TEST_P(UiMouse, TheMouseHighlightsTheButtonItIsOver) {
    pointer.MoveOnScreen(centre);
    EXPECT_EQ(button->CurrentState(), State::Highlighted);
    EXPECT_EQ(image->StateTint(), button->highlightedColor);
    EXPECT_TRUE(engine.Input().pointerOverUi);
    pointer.MoveOnScreen(outside);
    EXPECT_EQ(button->CurrentState(), State::Normal);
    // A press held from elsewhere (a drag of the board) lights nothing up on its way.
    pointer.PressOnScreen(outside);
    pointer.MoveOnScreen(centre);
    EXPECT_EQ(button->CurrentState(), State::Normal);
    pointer.Release();
    EXPECT_EQ(button->CurrentState(), State::Highlighted);
}

INSTANTIATE_TEST_SUITE_P(Mouse, UiMouse, ::testing::Values(false),
                         [](const auto&) { return "Mouse"; });

TEST_P(UiButtons, EnterOrSpaceActivatesTheSelectedOrElseTheTopmostDefaultButton) {
    // Centred at y 560, it ends at 660, below the first button's lower edge at 860, so the two do
    // not overlap.
    UIButton& other = AddButton("Other", {0, -400});
    Clicks otherClicks;
    otherClicks.Watch(other, engine);
    pointer.Key(engine::Key::Submit);
    EXPECT_EQ(clicks.count + otherClicks.count, 0) << "nothing selected, no default";

    button->isDefault = true;
    pointer.Key(engine::Key::Submit);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(button->CurrentState(), State::Pressed) << "a key press shows, briefly";
    pointer.Frame();
    EXPECT_EQ(button->CurrentState(), State::Pressed);
    for (int i = 0; i < engine::UIEventSystem::kKeyPressFrames; ++i)
        pointer.Frame();
    EXPECT_EQ(button->CurrentState(), State::Normal);

    // Of two default buttons the one drawn last (a dialog over the controls).
    other.isDefault = true;
    pointer.Key(engine::Key::Submit);
    EXPECT_EQ(otherClicks.count, 1);
    EXPECT_EQ(clicks.count, 1);
    other.GetEntity().SetActive(false);
    pointer.Key(engine::Key::Submit);
    EXPECT_EQ(clicks.count, 2) << "an inactive default button is passed over";
    other.GetEntity().SetActive(true);
    // Lets the key press of the first button run out; otherwise it would still show Pressed where
    // Highlighted is expected next.
    for (int i = 0; i < engine::UIEventSystem::kKeyPressFrames; ++i)
        pointer.Frame();

    // The selected button comes first, and shows it; a disabled one is passed over.
    engine.Ui().Select(button);
    EXPECT_EQ(button->CurrentState(), State::Highlighted);
    pointer.Key(engine::Key::Submit);
    EXPECT_EQ(clicks.count, 3);
    button->SetInteractable(false);
    pointer.Key(engine::Key::Submit);
    EXPECT_EQ(clicks.count, 3);
    // The first button is both selected and a default but disabled, so the key goes to the other
    // default button, whose count rises from 1 to 2.
    EXPECT_EQ(otherClicks.count, 2);
    engine.Ui().Select(nullptr);
    EXPECT_EQ(engine.Ui().Selected(), nullptr);
    EXPECT_EQ(button->CurrentState(), State::Disabled);
}

TEST_P(UiButtons, AClickHandlerMayRemoveTheButtonOrTheScene) {
    // Destroys the button while its own click is being raised. The fixture's button pointer must
    // not be used after the tap.
    button->Click.Subscribe([this] { engine.CurrentScene().Destroy(button->GetEntity()); });
    Tap(centre);
    EXPECT_EQ(clicks.count, 1);
    pointer.PressOnScreen(centre);
    pointer.Release();
    EXPECT_EQ(clicks.count, 1);
    EXPECT_FALSE(engine.Input().pointerOverUi);

    engine.RegisterScene(1, "empty", [](engine::Scene&) {});
    // Replaces the scene the pointer has been working on; a press must then find no interface,
    // rather than reach targets of the old scene.
    engine.LoadSceneNow(1);
    pointer.PressOnScreen(centre);
    EXPECT_FALSE(engine.Input().pressOnUi);
    pointer.Release();
}

}  // namespace
