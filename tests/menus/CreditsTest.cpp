/*
 * Tests the credits at two levels. The Credits tests build the real screen from the shipped
 * content in a headless engine, with a marker scene registered as home, and check its texts, its
 * movement and the ways out of it. The CreditsRoll test puts the component alone on rectangles
 * with round sizes, so that its offset can be worked out frame by frame in both the looping and
 * the single run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/GameAssets.h"
#include "content/screens/CreditsScreen.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "menus/CreditsRoll.h"
#include "menus/MainMenu.h"
#include "progress/GameSession.h"
#include "tests/support/Pointer.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// The credits screen on a phone, with a home screen to go back to.
struct Credits {
    // The session is set while the assets are still mutable; after that they are shared as const,
    // and the scene builder keeps its own copy of the pointer. The last frame lets the loaded
    // screen update once before a test reads it.
    Credits() {
        auto loaded = std::make_shared<GameAssets>(LoadGameAssets(DefaultContentFolder()));
        loaded->session = std::make_shared<GameSession>(folder.Path());
        assets = loaded;
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        engine.RegisterScene(MainMenu::kHomeBuildIndex, "home",
                             [](engine::Scene& scene) { scene.CreateEntity("Home Marker"); });
        engine.RegisterScene(MainMenu::kCreditsBuildIndex, "credits",
                             [a = assets](engine::Scene& scene) { BuildCreditsScreen(scene, *a); });
        engine.LoadSceneNow(MainMenu::kCreditsBuildIndex);
        engine.RunFrame(engine::Time::kHeadlessFrame);
    }

    CreditsRoll& Roll() { return *engine.CurrentScene().FindObjectOfType<CreditsRoll>(); }
    bool AtHome() { return engine.CurrentScene().Find("Home Marker") != nullptr; }
    // Waits out the way home: a second and the frame of the load.
    bool GoesHome() {
        // 90 frames are a second and a half at 60 frames a second, so a way home that takes much
        // longer than its second fails here.
        return engine.RunUntil([&] { return AtHome(); }, 90);
    }

    // Declared first and so destroyed last: the engine and the assets, which hold the session
    // using this folder, are gone before it.
    TempFolder folder;
    std::shared_ptr<const GameAssets> assets;
    engine::Engine engine;
};

TEST(Credits, NameTheGameAndEveryShippedLibraryWithItsLicence) {
    Credits c;
    std::string all;
    // The names may stand in different text components, so all texts are joined before the search.
    // The line break keeps the end of one and the start of the next from forming a name by
    // accident.
    for (auto* text : c.engine.CurrentScene().FindObjectsOfType<engine::UIText>())
        all += text->text + "\n";
    for (const char* expected :
         {"Glissade", "SDL2_ttf", "Box2D", "spdlog", "libcurl", "curl licence", "CLI11",
          "BSD 3-Clause", "FreeType", "Open Sans", "Apache License 2.0", "zlib licence"}) {
        EXPECT_NE(all.find(expected), std::string::npos) << expected;
    }
    EXPECT_EQ(all.find("GoogleTest"), std::string::npos) << "only the tests use it";
}

TEST(Credits, RollUpOnGameTime) {
    Credits c;
    CreditsRoll& roll = c.Roll();
    engine::RectTransform& column = *roll.content.Get();
    const engine::Bounds before = *column.ScreenRect();
    c.engine.RunFrames(60);
    const engine::Bounds after = *column.ScreenRect();
    // 60 frames are one second, so the column should have risen by about its speed in units per
    // second; 5 per cent is allowed either way.
    EXPECT_NEAR(after.max.y - before.max.y, roll.speed, roll.speed * 0.05f);
    EXPECT_FALSE(c.AtHome());
}

TEST(Credits, ATapAnywhereOrTheBackKeyGoesHome) {
    {
        Credits c;
        Pointer finger(c.engine, true);
        finger.PressOnScreen({700, 900});
        finger.Release();
        EXPECT_FALSE(c.AtHome()) << "the transition plays first";
        EXPECT_TRUE(c.GoesHome());
    }
    {
        Credits c;
        Pointer mouse(c.engine);
        mouse.PressOnScreen({900, 1800});  // in the title band, beside the title
        mouse.Release();
        EXPECT_TRUE(c.GoesHome());
    }
    {
        Credits c;
        Pointer keys(c.engine);
        keys.Key(engine::Key::Back);
        EXPECT_TRUE(c.GoesHome());
    }
}

TEST(CreditsRoll, LoopsFromTheBottomOrStopsAtTheEnd) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        engine::Engine engine;
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        engine::Scene& scene = engine.CurrentScene();
        engine::Entity& root = scene.CreateEntity("Canvas");
        root.AddComponent<engine::Canvas>();
        engine::Entity& viewport = scene.CreateEntity("Viewport", &root);
        viewport.AddComponent<engine::RectTransform>().Stretch(0, 0, 0, 920);  // 1000 high
        engine::Entity& text = scene.CreateEntity("Text", &viewport);
        auto& rect = text.AddComponent<engine::RectTransform>();
        rect.Place({0.5f, 1}, {0.5f, 1}, {0, 0}, {800, 600});
        auto& roll = viewport.AddComponent<CreditsRoll>();
        roll.content = engine::HandleTo(&rect);
        roll.contentHeight = 600;
        roll.speed = 600;  // the whole text in a second
        roll.loop = loop;
        engine.RunFrames(59);
        // At 600 units a second a frame adds 10, so 59 frames give 590, just short of the text's
        // height of 600.
        EXPECT_NEAR(roll.Offset(), 590, 1);
        EXPECT_NEAR(rect.ScreenRect()->max.y, 1000 + 590, 1);
        engine.RunFrames(2);
        if (loop) {
            // Frame 61 would bring the offset to 610. Past 600 the text has left the top, and
            // looping takes off text and viewport together: 610 - (600 + 1000) = -990. The text's
            // top edge then stands at 1000 - 990 = 10, just inside the lower edge.
            EXPECT_NEAR(roll.Offset(), -1000 + 10, 1) << "in again from below";
            EXPECT_NEAR(rect.ScreenRect()->max.y, 10, 1);
            EXPECT_FALSE(roll.Finished());
        } else {
            // Without the loop the offset is held at exactly 600, not 610, and 30 further frames
            // must not move it.
            EXPECT_EQ(roll.Offset(), 600);
            EXPECT_TRUE(roll.Finished());
            engine.RunFrames(30);
            EXPECT_EQ(roll.Offset(), 600);
        }
    }
}

}  // namespace
}  // namespace glissade::testing
