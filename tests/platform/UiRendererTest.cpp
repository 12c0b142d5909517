/*
 * Checks the user interface from its layout to the pixels on the screen. Most tests share a
 * dialog: Show makes the front end, loads the dialog's scene and runs a frame, after which the
 * rectangles that the layout reports are compared with colours sampled from a captured image.
 * Mouse events go through SDL's queue and take effect in the next frame. The rest measure text
 * directly against its textures, and draw a demo interface over a real level at two screen sizes.
 * Screen points count y upwards from the bottom.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "content/LevelSceneBuilder.h"
#include "content/pictures/PictureFactory.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/TextTextures.h"
#include "tests/support/ImagePixels.h"
#include "tests/support/LevelHarness.h"

namespace {

using engine::Color;
using engine::Vec2;
using glissade::testing::At;
using glissade::testing::Close;
using glissade::testing::Rgb;
using glissade::testing::Shows;

// Half the reference phone: half a pixel a canvas unit.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
// These four colours lie well apart, so that a sampled pixel can be told to belong to one surface
// and not another.
constexpr Color kBackground{0.05f, 0.1f, 0.15f, 1};
constexpr Color kPanel{0.95f, 0.9f, 0.8f, 1};
constexpr Color kButton{0.2f, 0.5f, 0.9f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.3f, 1};

// The colour expected of a tinted button: its own colour times the colour of its state, channel by
// channel.
Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

engine::RectTransform& AddRect(engine::Scene& scene, const std::string& name,
                               engine::Entity* parent) {
    return scene.CreateEntity(name, parent).AddComponent<engine::RectTransform>();
}

// The slice keeps a border of the picture unstretched on all four sides, so the rounded corners
// hold their shape at whatever size the panel is laid out.
engine::UIImage& AddPanel(engine::Entity& entity, Color color) {
    auto& image = entity.AddComponent<engine::UIImage>(glissade::kUiPanel, color);
    const float b = glissade::kUiPanelBorder;
    image.slice = {b, b, b, b};
    return image;
}

// A panel with a title label and a button, as the layout of a dialog would have it.
struct Dialog {
    // Null until Build has run. The components belong to the scene's entities, so these pointers
    // are good only while that scene is loaded.
    engine::RectTransform* panel = nullptr;
    engine::RectTransform* label = nullptr;
    engine::RectTransform* button = nullptr;
    engine::UIButton* buttonComponent = nullptr;

    // The safe area is a rectangle of its own between the canvas and the panel, so an inset moves
    // the panel and everything in it together.
    void Build(engine::Scene& scene) {
        engine::Entity& camera = scene.CreateEntity("Camera");
        camera.AddComponent<engine::Camera>().backgroundColor = kBackground;
        engine::Entity& canvas = scene.CreateEntity("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::RectTransform& safe = AddRect(scene, "Safe", &canvas);
        safe.Stretch();
        safe.GetEntity().AddComponent<engine::SafeArea>();

        panel = &AddRect(scene, "Panel", &safe.GetEntity());
        panel->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 1000});
        AddPanel(panel->GetEntity(), kPanel);

        label = &AddRect(scene, "Title", &panel->GetEntity());
        // Anchored along the panel's top edge: 40 units in from each side, and from 200 to 40
        // units below the top. That gives 800 - 80 = 720 by 160 units, or 360 x 80 pixels at half
        // a pixel a unit.
        label->anchorMin = {0, 1};
        label->anchorMax = {1, 1};
        label->offsetMin = {40, -200};
        label->offsetMax = {-40, -40};
        auto& title = label->GetEntity().AddComponent<engine::UIText>("Level 12", 96);
        title.bold = true;
        title.color = kInk;

        button = &AddRect(scene, "Button", &panel->GetEntity());
        // Anchor and pivot are both the middle of the bottom side, so the button stands 80 units
        // above the panel's bottom and shrinks towards that side when pressed.
        button->Place({0.5f, 0}, {0.5f, 0}, {0, 80}, {500, 200});
        AddPanel(button->GetEntity(), kButton);
        buttonComponent = &button->GetEntity().AddComponent<engine::UIButton>();
        engine::RectTransform& caption = AddRect(scene, "Caption", &button->GetEntity());
        caption.Stretch();
        caption.GetEntity().AddComponent<engine::UIText>("Go", 64).bold = true;
    }
};

// Pixels that show the ink colour, or something between it and the panel, in a rectangle.
struct Ink {
    int count = 0;
    int full = 0;  // within a little of the ink colour
    // Starts inside out, so that the first pixel found sets both corners. It stays that way if
    // there is no ink, so check `count` before using it.
    engine::Bounds box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
};

// Whatever is not the panel's colour counts as ink, so the area must lie within the panel, clear
// of its rounded corners and of the button.
Ink InkIn(const engine::Image& shot, const engine::Bounds& area) {
    Ink ink;
    for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max.y); ++y) {
        for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max.x); ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f};
            const Rgb c = At(shot, p);
            if (Close(c, kPanel, 0.05f))
                continue;
            ++ink.count;
            ink.full += Close(c, kInk, 0.08f);
            // The box joins pixel centres, so it measures one pixel less than the ink covers: ink
            // in columns 100 to 109 gives a width of 9.
            ink.box.min = {std::min(ink.box.min.x, p.x), std::min(ink.box.min.y, p.y)};
            ink.box.max = {std::max(ink.box.max.x, p.x), std::max(ink.box.max.y, p.y)};
        }
    }
    return ink;
}

// The front end is made in Show, not with the other members, because the tests need different
// screen sizes. It is declared after the engine it refers to, and so is destroyed before it.
class UiRendering : public ::testing::Test {
  protected:
    void Show(int width = kWidth, int height = kHeight) {
        frontEnd_ = std::make_unique<platform::SdlFrontEnd>(
            engine_, platform::WindowOptions{width, height, false, "ui test", true, {}, {}});
        engine_.RegisterScene(0, "ui test", [this](engine::Scene& scene) { dialog_.Build(scene); });
        engine_.LoadSceneNow(0);
        frontEnd_->RunFrame();  // the input state learns the screen
    }
    engine::Image Shot() {
        const engine::Image shot = frontEnd_->Capture();
        // To look at what this test sees: GLISSADE_SAVE_UI_TEST=/tmp/ui-test.png
        if (const char* file = std::getenv("GLISSADE_SAVE_UI_TEST"))
            platform::SdlFrontEnd::SavePng(shot, file);
        return shot;
    }
    // Queues a left-button event, which has no effect until the next RunFrame. SDL counts y down
    // from the top, so (150, 300) becomes row 960 - 1 - 300 = 659. The flip uses kHeight and is
    // right only for a screen of the default size. SDL copies the event, so a local one will do.
    void PushMouse(Uint32 type, Vec2 screen) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(screen.x);
        event.button.y = kHeight - 1 - static_cast<int>(screen.y);
        SDL_PushEvent(&event);
    }

    engine::Engine engine_;
    bool pictures_ = (glissade::AddGamePictures(engine_.Pictures()), true);
    std::unique_ptr<platform::SdlFrontEnd> frontEnd_;
    Dialog dialog_;
};

TEST_F(UiRendering, APanelWithALabelAndAButtonIsDrawnWhereTheLayoutSaysOverTheWorld) {
    Show();
    // 800 x 1000 units at half a pixel a unit, in the middle of 540 x 960.
    const engine::Bounds panel = *dialog_.panel->ScreenRect();
    EXPECT_EQ(panel.min, (Vec2{70, 230}));
    EXPECT_EQ(panel.max, (Vec2{470, 730}));
    const engine::Bounds button = *dialog_.button->ScreenRect();
    // Centred under the panel's middle: 270 - 125 = 145. Its bottom is 80 units, or 40 pixels,
    // above the panel's: 230 + 40 = 270.
    EXPECT_EQ(button.min, (Vec2{145, 270}));
    EXPECT_EQ(button.max, (Vec2{395, 370}));
    const engine::Image shot = Shot();

    EXPECT_TRUE(Shows(shot, {100, 500}, kPanel));
    EXPECT_TRUE(Shows(shot, {60, 500}, kBackground)) << "left of the panel";
    EXPECT_TRUE(Shows(shot, {300, 740}, kBackground)) << "above it";
    // Its straight sides reach its edges (the picture keeps a soft rim of a pixel or so).
    EXPECT_TRUE(Shows(shot, {72, 480}, kPanel));
    EXPECT_TRUE(Shows(shot, {300, 728}, kPanel));
    // The corners are round, 48 units (24 pixels) of radius: the corner pixel itself is
    // clear, a point 20 pixels from the corner's centre of curvature on the diagonal is in.
    EXPECT_TRUE(Shows(shot, {71, 231}, kBackground));
    // The corner's centre of curvature is (94, 254). This point is 19 pixels from it on both axes,
    // about 27 away and outside the radius of 24; the next is 13.5 on both, about 19 away and
    // inside.
    EXPECT_TRUE(Shows(shot, {75, 235}, kBackground));
    EXPECT_TRUE(Shows(shot, {80.5f, 240.5f}, kPanel));
    EXPECT_TRUE(Shows(shot, {469, 729}, kBackground));

    // The button fills its rectangle, as hit tests see it, to within its soft rim.
    EXPECT_TRUE(Shows(shot, {160, 280}, kButton));
    // Two pixels inside the left and right sides must show the button, and one pixel outside them
    // the panel.
    EXPECT_TRUE(Shows(shot, {147, 320}, kButton));
    EXPECT_TRUE(Shows(shot, {393, 320}, kButton));
    EXPECT_TRUE(Shows(shot, {144, 320}, kPanel));
    EXPECT_TRUE(Shows(shot, {396, 320}, kPanel));
    EXPECT_TRUE(Shows(shot, {270, 368}, kButton));
    EXPECT_TRUE(Shows(shot, {270, 371}, kPanel));

    // The title's ink lies in its rectangle (100 units down to 20 from the panel's top),
    // centred, about 96 units (48 pixels) tall in capitals and ascenders.
    const engine::Bounds title = *dialog_.label->ScreenRect();
    EXPECT_EQ(title.min, (Vec2{90, 630}));
    EXPECT_EQ(title.max, (Vec2{450, 710}));
    // The area runs from y = 380 to 720: well below the title, so that ink straying downwards is
    // caught, yet above the button's top at 370. The 30 pixels at the sides clear the rounded
    // corners.
    const Ink ink =
        InkIn(shot, {{panel.min.x + 30, panel.min.y + 150}, {panel.max.x - 30, panel.max.y - 10}});
    // Stops here if nothing was drawn, as the box means nothing without ink.
    ASSERT_GT(ink.count, 500);
    EXPECT_GT(ink.full, ink.count / 3) << "solid strokes, not a blur";
    EXPECT_GE(ink.box.min.y, title.min.y);
    EXPECT_LE(ink.box.max.y, title.max.y);
    EXPECT_GE(ink.box.min.x, title.min.x);
    EXPECT_LE(ink.box.max.x, title.max.x);
    EXPECT_NEAR(ink.box.Center().x, title.Center().x, 3);
    EXPECT_NEAR(ink.box.Size().y, 35, 5) << "cap height and descender of 48 pixels";
    // The caption is white on the button, in its middle.
    EXPECT_FALSE(Close(At(shot, {270, 320}), kButton) && Close(At(shot, {262, 320}), kButton) &&
                 Close(At(shot, {280, 320}), kButton));
}

TEST_F(UiRendering, APressedButtonIsTintedAndDrawnSmallerAndAReleaseOnItClicks) {
    Show();
    int clicks = 0;
    dialog_.buttonComponent->Click.Subscribe([&] { ++clicks; });
    PushMouse(SDL_MOUSEBUTTONDOWN, {150, 300});  // 5 pixels inside its left side
    frontEnd_->RunFrame();
    ASSERT_EQ(dialog_.buttonComponent->CurrentState(), engine::UIButton::State::Pressed);
    const engine::Image pressed = Shot();
    const Color tinted = Times(kButton, dialog_.buttonComponent->pressedColor);
    EXPECT_TRUE(Shows(pressed, {200, 300}, tinted));
    // 6 % smaller about its pivot, the middle of its bottom side: 7.5 pixels off the left
    // and right sides, 6 off the top.
    EXPECT_TRUE(Shows(pressed, {150, 300}, kPanel));
    // The left side moves from 145 to 152.5, so x = 150 now shows the panel and 156 the button.
    // The top moves from 370 to 364, so y = 366 is panel too.
    EXPECT_TRUE(Shows(pressed, {156, 300}, tinted));
    EXPECT_TRUE(Shows(pressed, {270, 366}, kPanel));
    // The pivot's side stays at 270, so a point just above it is still button.
    EXPECT_TRUE(Shows(pressed, {270, 272}, tinted));

    PushMouse(SDL_MOUSEBUTTONUP, {150, 300});  // where it began, outside what is drawn
    frontEnd_->RunFrame();
    EXPECT_EQ(clicks, 1) << "hit tests keep the button's full size";
    // The pointer still rests on the button after the release, so it shows its highlighted colour,
    // at full size again.
    const engine::Image released = Shot();
    EXPECT_TRUE(
        Shows(released, {150, 300}, Times(kButton, dialog_.buttonComponent->highlightedColor)));
}

TEST_F(UiRendering, TheSafeAreaMovesTheContentOutOfTheNotch) {
    Show();
    // The new inset reaches the layout in the frame that follows, so run one before reading
    // rectangles.
    frontEnd_->SetSafeArea({200, 0, 0, 0});
    frontEnd_->RunFrame();
    // The panel is centred in the 760 pixels left below the notch.
    EXPECT_EQ(dialog_.panel->ScreenRect()->max, (Vec2{470, 630}));
    const engine::Image shot = Shot();
    // The panel keeps its 500 pixels of height and now spans 130 to 630. So y = 700, which it
    // covered before, is background, and y = 140, which was background, is panel.
    EXPECT_TRUE(Shows(shot, {100, 700}, kBackground));
    EXPECT_TRUE(Shows(shot, {100, 400}, kPanel));
    EXPECT_TRUE(Shows(shot, {100, 140}, kPanel));
}

TEST_F(UiRendering, TextOnAScreenOfTwiceThePixelsIsRenderedAtTwiceTheSize) {
    // 1080 x 1920 gives one pixel a canvas unit, so the distances of the first test double.
    Show(2 * kWidth, 2 * kHeight);
    const engine::Bounds panel = *dialog_.panel->ScreenRect();
    EXPECT_EQ(panel.min, (Vec2{140, 460}));
    const engine::Image shot = Shot();
    const Ink ink =
        InkIn(shot, {{panel.min.x + 60, panel.min.y + 300}, {panel.max.x - 60, panel.max.y - 20}});
    EXPECT_NEAR(ink.box.Size().y, 70, 8);
    // Soft edges stay about a pixel wide while the strokes double, so the solid share must be
    // higher than the third asked for at the smaller size. Enlarged glyphs would have wider soft
    // edges.
    EXPECT_GT(ink.full, ink.count / 2) << "glyphs rendered at this size, not enlarged";
    // The rounded corner is twice as round too.
    EXPECT_TRUE(Shows(shot, {150, 470}, kBackground));
    // Here the centre of curvature is (188, 508) and the radius 48: this point is about 39 pixels
    // away, the one before it about 54.
    EXPECT_TRUE(Shows(shot, {160.5f, 480.5f}, kPanel));
}

TEST_F(UiRendering, AScreenWithoutACameraStillShowsItsInterface) {
    engine_.RegisterScene(1, "menu", [](engine::Scene& scene) {
        engine::Entity& canvas = scene.CreateEntity("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::RectTransform& fill = AddRect(scene, "Fill", &canvas);
        // Stretch takes its insets as left, bottom, right, top; 960 of the canvas's 1920 units off
        // the top leave the lower half.
        fill.Stretch(0, 0, 0, 960);  // the bottom half
        fill.GetEntity().AddComponent<engine::UIImage>("", kButton);
    });
    Show();
    // Replaces the dialog's scene, so the pointers in dialog_ must not be used after this.
    engine_.LoadSceneNow(1);
    const engine::Image shot = Shot();
    EXPECT_TRUE(Shows(shot, {270, 100}, kButton));
    // Without a camera the test sets no background colour, so it asks only that the fill does not
    // reach up here.
    EXPECT_FALSE(Close(At(shot, {270, 800}), kButton));
}

// The platform's measure is what it draws.
TEST(UiText, TheFontsMeasureWhatTheyDraw) {
    // Each object here needs the one before it: libraries, window, renderer, text textures.
    // Leaving the test releases them in reverse order.
    platform::SdlLibraries libraries(true);
    platform::WindowPtr window(SDL_CreateWindow("measure", 0, 0, 64, 64, SDL_WINDOW_HIDDEN));
    ASSERT_TRUE(window);
    platform::RendererPtr renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    ASSERT_TRUE(renderer);
    platform::TextTextures texts(*renderer, {});
    for (const bool bold : {false, true}) {
        for (const int pixels : {12, 40, 97}) {
            const auto line = texts.FindLine("Next level", pixels, bold);
            ASSERT_TRUE(line.texture);
            EXPECT_FLOAT_EQ(texts.LineWidth("Next level", pixels, bold), line.width);
            EXPECT_FLOAT_EQ(texts.LineHeight(pixels, bold), line.height);
            EXPECT_GE(texts.LineSpacing(pixels, bold), texts.LineHeight(pixels, bold) * 0.9f);
        }
        // Glyph widths do not scale exactly with the font size, so a few pixels of difference are
        // allowed.
        EXPECT_NEAR(texts.LineWidth("Next level", 80, bold),
                    2 * texts.LineWidth("Next level", 40, bold), 4);
    }
    EXPECT_GT(texts.LineWidth("Next level", 40, true), texts.LineWidth("Next level", 40, false));
    EXPECT_EQ(texts.LineWidth("", 40, false), 0);
    EXPECT_FALSE(texts.FindLine("", 40, false).texture);

    // Auto-size through the real fonts: the largest size that fits, and one more does not.
    engine::UIText label("Restart level", 10);
    label.autoSize = true;
    label.minFontSize = 10;
    label.maxFontSize = 200;
    const engine::Bounds rect{{0, 0}, {300, 120}};
    const engine::UIText::Layout layout = label.LayOut(texts, rect, 1);
    EXPECT_TRUE(layout.fits);
    EXPECT_LE(layout.lines.at(0).width, 300.5f);
    EXPECT_GT(layout.lines.at(0).width, 270) << "it fills the width";
    // One pixel size larger must overflow the width, which shows that the size chosen is the
    // largest that fits and that width, not height, is the limit.
    EXPECT_GT(texts.LineWidth("Restart level", layout.fontPixels + 1, false), 300.5f);
}

// A demo interface over a level, as the game's screens will put one: a title bar, a
// rounded panel with a message and two buttons. Not part of the game; with
// GLISSADE_SAVE_UI_SHOTS=FOLDER it saves the pictures to look at.
void BuildDemo(engine::Scene& scene) {
    engine::Entity& canvas = scene.CreateEntity("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::RectTransform& safe = AddRect(scene, "Safe", &canvas);
    safe.Stretch();
    safe.GetEntity().AddComponent<engine::SafeArea>();

    engine::RectTransform& bar = AddRect(scene, "Title bar", &safe.GetEntity());
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.offsetMin = {0, -170};
    bar.offsetMax = {0, 0};
    auto& title = bar.GetEntity().AddComponent<engine::UIText>("Twin Targets", 80);
    title.bold = true;
    title.autoSize = true;
    title.minFontSize = 40;
    title.maxFontSize = 80;

    engine::RectTransform& shadow = AddRect(scene, "Shadow", &safe.GetEntity());
    const float spread = glissade::kUiPanelShadowSpread;
    // The shadow is larger than the panel by `spread` on each side and sits 12 units lower. It is
    // created first so that the panel is drawn over it.
    shadow.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -12}, {860 + 2 * spread, 560 + 2 * spread});
    auto& shade = shadow.GetEntity().AddComponent<engine::UIImage>(glissade::kUiPanelShadow,
                                                                   Color{1, 1, 1, 0.45f});
    const float s = glissade::kUiPanelShadowBorder;
    shade.slice = {s, s, s, s};
    // The shadow is only decoration and must not catch clicks.
    shade.raycastTarget = false;

    engine::RectTransform& panel = AddRect(scene, "Panel", &safe.GetEntity());
    panel.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 560});
    AddPanel(panel.GetEntity(), {0.98f, 0.97f, 0.95f, 1});
    engine::RectTransform& message = AddRect(scene, "Message", &panel.GetEntity());
    // The buttons stand 60 units above the panel's bottom and are 130 tall, so they end at 190;
    // the inset of 220 keeps the message 30 units clear of them.
    message.Stretch(60, 220, 60, 50);
    auto& text = message.GetEntity().AddComponent<engine::UIText>(
        "Every target is covered. Ready for the next one?");
    text.color = {0.2f, 0.22f, 0.3f, 1};
    text.wrap = true;
    text.autoSize = true;
    text.minFontSize = 36;
    text.maxFontSize = 64;

    // At 360 wide and 205 off the centre, the buttons span 25 to 385 units on either side, which
    // leaves a gap of 50 between them and 45 to the panel's sides.
    const struct {
        const char* caption;
        float x;
        Color color;
    } buttons[] = {{"Restart", -205, {0.55f, 0.6f, 0.7f, 1}},
                   {"Next", 205, {0.2f, 0.55f, 0.95f, 1}}};
    for (const auto& b : buttons) {
        engine::RectTransform& rect = AddRect(scene, b.caption, &panel.GetEntity());
        rect.Place({0.5f, 0}, {0.5f, 0}, {b.x, 60}, {360, 130});
        engine::UIImage& image = AddPanel(rect.GetEntity(), b.color);
        // A radius of 65 is half the button's height of 130, so the two ends become half circles.
        image.sliceScale = 65 / glissade::kUiPanelRadius;  // a pill
        rect.GetEntity().AddComponent<engine::UIButton>();
        engine::RectTransform& caption = AddRect(scene, "Caption", &rect.GetEntity());
        caption.Stretch(20, 10, 20, 10);
        auto& label = caption.GetEntity().AddComponent<engine::UIText>(b.caption, 56);
        label.bold = true;
    }
}

TEST(UiScreenshots, ADemoInterfaceOverALevelAtPhoneAndDesktopSizes) {
    // Without the variable no pictures are saved, but the checks below still run.
    const char* folder = std::getenv("GLISSADE_SAVE_UI_SHOTS");
    const glissade::GameAssets& assets = glissade::testing::ShippedAssets();
    glissade::LevelData level = glissade::ParseLevel(
        glissade::testing::LevelText(
            "#########\n#a..#..b#\n#.......#\n#..x.x..#\n#########\n",
            "a = { block = \"draggable\" }\nb = { block = \"draggable\" }\n"
            "x = { pad = \"target\" }"),
        "demo.toml", static_cast<int>(assets.colorSchemeManager->colorSchemes.size()),
        glissade::LevelUse::RuleBoard);
    // Matches the index under which the demo scene is registered and loaded below.
    level.reference.levelSceneBuildIndex = 6;
    const struct {
        int width, height;
        engine::ScreenInsets safe;
        const char* name;
    } screens[] = {{1080, 1920, {110, 60, 0, 0}, "ui-demo-phone.png"},
                   {1280, 720, {}, "ui-demo-desktop.png"}};
    for (const auto& screen : screens) {
        // A fresh engine for each screen size, declared before the front end that refers to it.
        // The level and the assets outlive both, so the scene function may capture them by
        // reference.
        engine::Engine engine;
        glissade::AddGamePictures(engine.Pictures());
        platform::SdlFrontEnd frontEnd(
            engine, {screen.width, screen.height, false, "demo", true, {}, screen.safe});
        engine.RegisterScene(6, "demo", [&](engine::Scene& scene) {
            glissade::BuildLevelScene(scene, level, assets);
            BuildDemo(scene);
        });
        engine.LoadSceneNow(6);
        for (int i = 0; i < 3; ++i)
            frontEnd.RunFrame();
        const engine::Image shot = frontEnd.Capture();
        if (folder)
            platform::SdlFrontEnd::SavePng(shot, std::filesystem::path(folder) / screen.name);
        // The panel's middle, below its message, is its near-white.
        const auto* panel =
            engine.CurrentScene().Find("Panel")->GetComponent<engine::RectTransform>();
        const engine::Bounds rect = *panel->ScreenRect();
        // 0.35 of the panel's 560 units is 196 above its bottom: over the buttons, which end at
        // 190, and under the message, which starts at 220. Nothing but the panel's own colour is
        // drawn there.
        EXPECT_TRUE(Shows(shot, {rect.Center().x, rect.min.y + 0.35f * rect.Size().y},
                          {0.98f, 0.97f, 0.95f, 1}))
            << screen.name;
    }
}

}  // namespace
