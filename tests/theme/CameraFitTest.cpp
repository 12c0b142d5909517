#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/support/LevelHarness.h"
#include "theme/FloorAreaCamera.h"

namespace glissade::testing {
namespace {

TEST(FloorAreaCamera, AWideFloorOnATallScreenFillsTheViewportsWidth) {
    const std::string wide = "##############\n#a...........#\n#............#\n##############\n";
    LevelHarness level(LevelText(wide));  // fitted on a 1280x720 screen in its first frame
    engine::Engine& engine = level.engine;

    // A fresh scene on a phone screen.
    engine.Input().screenWidth = 1080;
    engine.Input().screenHeight = 1920;
    engine.LoadSceneNow(6);
    engine.RunFrames(1);
    const auto* camera = engine.CurrentScene().FindObjectOfType<engine::Camera>();
    const engine::Vec2 screen{1080, 1920};
    // The board (14 squares wide) spans the viewport's width: 4% to 96% of the screen.
    const engine::Vec2 left = camera->WorldToScreen({0, 2}, screen);
    const engine::Vec2 right = camera->WorldToScreen({14, 2}, screen);
    EXPECT_NEAR(left.x, 0.04f * 1080, 1.0f);
    EXPECT_NEAR(right.x, 0.96f * 1080, 1.0f);
    // Centred in the viewport vertically, with space above and below.
    const engine::Vec2 middle = camera->WorldToScreen({7, 2}, screen);
    EXPECT_NEAR(middle.y, (0.1f + 0.86f) / 2 * 1920, 1.0f);
    EXPECT_TRUE(camera->GetComponent<FloorAreaCamera>()->runOnce);
}

TEST(FloorAreaCamera, WaitsWhileTheInterfaceHasNoSize) {
    LevelHarness level(LevelText("####\n#a.#\n####\n"));
    engine::Engine& engine = level.engine;
    engine.Input().screenHeight = 0;
    engine.LoadSceneNow(6);
    engine.RunFrames(3);
    auto* camera = engine.CurrentScene().FindObjectOfType<engine::Camera>();
    EXPECT_FALSE(camera->GetComponent<FloorAreaCamera>()->runOnce);
    const float before = camera->orthographicSize;
    engine.Input().screenHeight = 800;
    engine.RunFrames(1);
    EXPECT_TRUE(camera->GetComponent<FloorAreaCamera>()->runOnce);
    EXPECT_NE(camera->orthographicSize, before);
}

TEST(FloorAreaCamera, TheBoardKeepsOutOfANotchAndAGestureBar) {
    // A tall board that fills the viewport's height: it starts below the notch and the
    // title band, and ends above the buttons and the gesture bar.
    const std::string tall = "####\n#a.#\n#..#\n#..#\n#..#\n#..#\n#..#\n#..#\n####\n";
    LevelHarness level(LevelText(tall));
    engine::Engine& engine = level.engine;
    engine.Input().screenWidth = 1080;
    engine.Input().screenHeight = 1920;
    engine.Input().safeArea = {.top = 130, .bottom = 60};
    engine.LoadSceneNow(6);
    engine.RunFrames(1);
    const auto* camera = engine.CurrentScene().FindObjectOfType<engine::Camera>();
    const engine::Vec2 screen{1080, 1920};
    const float top = camera->WorldToScreen({2, 9}, screen).y;
    const float bottom = camera->WorldToScreen({2, 0}, screen).y;
    EXPECT_NEAR(top, 1920 - 130 - 0.14f * 1920, 1.0f);
    EXPECT_NEAR(bottom, 60 + 0.1f * 1920, 1.0f);
}

}  // namespace
}  // namespace glissade::testing
