#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "tests/support/ImagePixels.h"

namespace {

using engine::Color;
using engine::Vec2;
using glissade::testing::Shows;

// Half the reference phone: half a pixel a canvas unit.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr Color kBackground{0.05f, 0.1f, 0.15f, 1};
constexpr Color kHeader{0.95f, 0.9f, 0.8f, 1};
constexpr Color kTile{0.2f, 0.5f, 0.9f, 1};
constexpr Color kBadge{0.8f, 0.2f, 0.3f, 1};

// A header band along the top (drawn first), a scroll view of ten tiles 300 units high every
// 400 units below it, and a badge drawn after the list over the header: in pixels the
// viewport runs from y 100 to 800, the header from 800 up, the badge 220..320 x 900..950.
class ScrollViewWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::WindowOptions options{kWidth, kHeight, false, "scroll test", true, {}, {}};
        options.fixedFrameSeconds = engine::Time::kHeadlessFrame;
        frontEnd_ = std::make_unique<platform::SdlFrontEnd>(engine_, options);
        engine_.RegisterScene(0, "list", [this](engine::Scene& scene) {
            scene.CreateEntity("Camera").AddComponent<engine::Camera>().backgroundColor =
                kBackground;
            engine::Entity& canvas = scene.CreateEntity("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::Entity& header = scene.CreateEntity("Header", &canvas);
            header.AddComponent<engine::RectTransform>().Stretch(0, 1600, 0, 0);
            header.AddComponent<engine::UIImage>(std::string(), kHeader);

            engine::Entity& list = scene.CreateEntity("List", &canvas);
            list.AddComponent<engine::RectTransform>().Stretch(0, 200, 0, 320);
            view_ = &list.AddComponent<engine::ScrollRect>();
            engine::Entity& content = scene.CreateEntity("Content", &list);
            auto& rect = content.AddComponent<engine::RectTransform>();
            rect.anchorMin = {0, 1};
            rect.anchorMax = {1, 1};
            rect.pivot = {0, 1};
            rect.offsetMin = {0, -4000};
            rect.offsetMax = {0, 0};
            view_->content = engine::HandleTo(&rect);
            for (int i = 0; i < 10; ++i) {
                engine::Entity& tile = scene.CreateEntity("Tile", &content);
                tile.AddComponent<engine::RectTransform>().Place(
                    {0, 1}, {0, 1}, {40, -50 - 400 * static_cast<float>(i)}, {1000, 300});
                tile.AddComponent<engine::UIImage>(std::string(), kTile);
            }

            engine::Entity& badge = scene.CreateEntity("Badge", &canvas);
            badge.AddComponent<engine::RectTransform>().Place({0.5f, 1}, {0.5f, 1}, {0, -20},
                                                              {200, 100});
            badge.AddComponent<engine::UIImage>(std::string(), kBadge);
        });
        engine_.LoadSceneNow(0);
        frontEnd_->RunFrame();
    }
    engine::Image Shot() {
        const engine::Image shot = frontEnd_->Capture();
        // To look at it: GLISSADE_SAVE_UI_TEST=/tmp/scroll-test.png
        if (const char* file = std::getenv("GLISSADE_SAVE_UI_TEST"))
            platform::SdlFrontEnd::SavePng(shot, file);
        return shot;
    }

    engine::Engine engine_;
    std::unique_ptr<platform::SdlFrontEnd> frontEnd_;
    engine::ScrollRect* view_ = nullptr;
};

TEST_F(ScrollViewWindow, TheWheelScrollsTheListUnderTheMouseAndItsTilesAreClippedToTheViewport) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 270;
    motion.motion.y = kHeight - 400;
    SDL_PushEvent(&motion);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1;  // a notch towards the player: down the list
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    for (int i = 0; i < 120 && (i < 2 || view_->Moving()); ++i)
        frontEnd_->RunFrame();
    EXPECT_NEAR(view_->ScrollOffset(), view_->lineStep, 0.01f);

    // Tile 0 now reaches 55 pixels over the viewport's top into the header (clipped), and
    // tile 4 lies wholly below its bottom (left out).
    const engine::Image shot = Shot();
    EXPECT_TRUE(Shows(shot, {270, 780}, kTile));
    EXPECT_TRUE(Shows(shot, {270, 830}, kHeader)) << "clipped at the top";
    EXPECT_TRUE(Shows(shot, {270, 120}, kTile)) << "tile 3 at the bottom";
    EXPECT_TRUE(Shows(shot, {270, 40}, kBackground)) << "nothing below the viewport";
    EXPECT_TRUE(Shows(shot, {10, 500}, kBackground)) << "beside the tiles";
    EXPECT_TRUE(Shows(shot, {270, 925}, kBadge)) << "what comes after the list is not clipped";
}

}  // namespace
