#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "flow/BuildIndex.h"
#include "menus/AndroidBackButton.h"
#include "menus/AndroidQuit.h"
#include "tests/menus/MenuScreenFixture.h"
#include "tests/support/Pointer.h"

namespace glissade::testing {
namespace {

// The back key as the platform reports it: in keysDown on the frame it goes down only, never
// again while it is held (no repeats), then up.
void PressAndHold(Pointer& keys, int heldFrames) {
    keys.Key(engine::Key::Back);
    for (int i = 0; i < heldFrames; ++i)
        keys.Frame();
}

TEST(AndroidBackButton, EachPressOfTheBackKeyPressesTheButtonOnceHoweverLongItIsHeld) {
    engine::Engine engine;
    engine::Scene& scene = engine.CurrentScene();
    engine::Entity& canvas = scene.CreateEntity("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Entity& close = scene.CreateEntity("Close", &canvas);
    close.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                      {200, 100});
    close.AddComponent<engine::UIImage>();
    int clicks = 0;
    close.AddComponent<engine::UIButton>().Click.Subscribe([&] { ++clicks; });
    close.AddComponent<AndroidBackButton>();
    // Another key does nothing, and an entity with the component but no button ignores it.
    scene.CreateEntity("No Button", &canvas).AddComponent<AndroidBackButton>();
    Pointer keys(engine);

    keys.Key(engine::Key::Submit);
    keys.Frame();
    EXPECT_EQ(clicks, 0);
    PressAndHold(keys, 30);
    EXPECT_EQ(clicks, 1);
    PressAndHold(keys, 2);
    EXPECT_EQ(clicks, 2);
    keys.Frame();
    EXPECT_EQ(clicks, 2);
}

TEST(AndroidBackButton, ADisabledButtonIsNotPressedByTheBackKey) {
    engine::Engine engine;
    engine::Entity& canvas = engine.CurrentScene().CreateEntity("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Entity& close = engine.CurrentScene().CreateEntity("Close", &canvas);
    close.AddComponent<engine::RectTransform>();
    close.AddComponent<engine::UIImage>();
    auto& button = close.AddComponent<engine::UIButton>();
    int clicks = 0;
    button.Click.Subscribe([&] { ++clicks; });
    button.SetInteractable(false);
    close.AddComponent<AndroidBackButton>();
    Pointer keys(engine);
    PressAndHold(keys, 2);
    EXPECT_EQ(clicks, 0);
}

TEST(AndroidBackButton, TheBackKeyOnTheSettingsScreenGoesHome) {
    MenuScreens screens;
    screens.Open(kSettingsBuildIndex);
    PressAndHold(screens.pointer, 58);
    EXPECT_EQ(screens.OpenIndex(), kSettingsBuildIndex);
    screens.engine.RunFrames(3);
    EXPECT_EQ(screens.OpenIndex(), kHomeBuildIndex);
}

TEST(AndroidQuit, EachPressOfTheBackKeySendsTheGameToTheBackgroundOnce) {
    engine::Engine engine;
    engine.CurrentScene().CreateEntity("Home").AddComponent<AndroidQuit>();
    int sent = 0;
    engine.Platform().sendToBackground = [&] { ++sent; };
    Pointer keys(engine);

    keys.Frame();
    keys.Key(engine::Key::Restart);
    EXPECT_EQ(sent, 0);
    PressAndHold(keys, 30);
    EXPECT_EQ(sent, 1);
    PressAndHold(keys, 1);
    EXPECT_EQ(sent, 2);
    // The game runs on in the background: the scene is still there.
    EXPECT_NE(engine.CurrentScene().Find("Home"), nullptr);

    // Headless there is no background to go to; the key does nothing.
    engine.Platform().sendToBackground = nullptr;
    PressAndHold(keys, 1);
    EXPECT_EQ(sent, 2);
}

}  // namespace
}  // namespace glissade::testing
