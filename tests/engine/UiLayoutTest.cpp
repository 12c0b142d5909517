#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UIText.h"

namespace {

using engine::Bounds;
using engine::Canvas;
using engine::RectTransform;
using engine::ScreenMatchMode;
using engine::UiScreen;
using engine::Vec2;

::testing::AssertionResult Near(const Bounds& actual, const Bounds& expected,
                                float tolerance = 0.01f) {
    const bool near = std::abs(actual.min.x - expected.min.x) <= tolerance &&
                      std::abs(actual.min.y - expected.min.y) <= tolerance &&
                      std::abs(actual.max.x - expected.max.x) <= tolerance &&
                      std::abs(actual.max.y - expected.max.y) <= tolerance;
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.min.x << ", " << actual.min.y << ")-(" << actual.max.x << ", "
           << actual.max.y << ") is not (" << expected.min.x << ", " << expected.min.y << ")-("
           << expected.max.x << ", " << expected.max.y << ")";
}

Canvas Reference(ScreenMatchMode mode, float match = 0) {
    Canvas canvas;
    canvas.referenceResolution = {1080, 1920};
    canvas.screenMatchMode = mode;
    canvas.matchWidthOrHeight = match;
    return canvas;
}

TEST(UiCanvas, ScaleFactorForAPortraitPhoneAndALandscapeDesktop) {
    const Vec2 phone{1080, 1920};
    const Vec2 desktop{1280, 720};
    // The phone of the reference resolution is one pixel a unit in every mode.
    for (auto mode :
         {ScreenMatchMode::Expand, ScreenMatchMode::Shrink, ScreenMatchMode::MatchWidthOrHeight}) {
        EXPECT_FLOAT_EQ(Reference(mode, 0.5f).ScaleFactor(phone), 1);
    }
    // The desktop window is 1.185 times as wide and 0.375 times as high.
    EXPECT_FLOAT_EQ(Reference(ScreenMatchMode::Expand).ScaleFactor(desktop), 0.375f);
    EXPECT_FLOAT_EQ(Reference(ScreenMatchMode::Shrink).ScaleFactor(desktop), 1280.0f / 1080);
    EXPECT_FLOAT_EQ(Reference(ScreenMatchMode::MatchWidthOrHeight, 0).ScaleFactor(desktop),
                    1280.0f / 1080);
    EXPECT_FLOAT_EQ(Reference(ScreenMatchMode::MatchWidthOrHeight, 1).ScaleFactor(desktop), 0.375f);
    // Halfway on the logarithmic scale: the geometric mean.
    EXPECT_NEAR(Reference(ScreenMatchMode::MatchWidthOrHeight, 0.5f).ScaleFactor(desktop),
                std::sqrt(1280.0f / 1080 * 0.375f), 1e-5);

    // Expand keeps the whole reference on screen: the desktop canvas is 1920 units high
    // and wider than the phone's, a taller phone's is 1080 units wide and taller.
    const Canvas expand = Reference(ScreenMatchMode::Expand);
    EXPECT_NEAR(expand.SizeInUnits(desktop).x, 3413.33f, 0.01f);
    EXPECT_NEAR(expand.SizeInUnits(desktop).y, 1920, 0.01f);
    EXPECT_NEAR(expand.SizeInUnits({1080, 2400}).x, 1080, 0.01f);
    EXPECT_NEAR(expand.SizeInUnits({1080, 2400}).y, 2400, 0.01f);
    // A high-DPI window twice the pixels gets twice the scale: the same layout, sharper.
    EXPECT_FLOAT_EQ(expand.ScaleFactor({2560, 1440}), 0.75f);

    Canvas constant;
    constant.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    constant.scaleFactor = 2;
    EXPECT_FLOAT_EQ(constant.ScaleFactor(desktop), 2);
    EXPECT_FLOAT_EQ(expand.ScaleFactor({0, 0}), 1) << "no screen yet";
}

// A canvas in a scene of its own, laid out on a screen of the test's choosing.
struct UiLayout : ::testing::Test {
    engine::Engine engine;
    engine::Entity* root = nullptr;
    Canvas* canvas = nullptr;
    UiScreen screen{{1080, 1920}, {}};

    void SetUp() override {
        engine.RegisterScene(0, "ui", [this](engine::Scene& scene) {
            root = &scene.CreateEntity("Canvas");
            canvas = &root->AddComponent<Canvas>();
        });
        engine.LoadSceneNow(0);
    }
    RectTransform& Add(const std::string& name, engine::Entity* parent = nullptr) {
        engine::Entity& e = engine.CurrentScene().CreateEntity(name, parent ? parent : root);
        return e.AddComponent<RectTransform>();
    }
    Bounds RectOf(const RectTransform& rect) { return *rect.ScreenRect(screen); }
};

TEST_F(UiLayout, AnchorsOffsetsAndPivotsPlaceARectangle) {
    // A title bar across the top, 160 units high.
    RectTransform& bar = Add("Bar");
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.pivot = {0.5f, 1};
    bar.offsetMin = {0, -160};
    bar.offsetMax = {0, 0};
    EXPECT_TRUE(Near(RectOf(bar), {{0, 1760}, {1080, 1920}}));

    // A 400 x 200 button anchored bottom right, its pivot there, 40 units in.
    RectTransform& button = Add("Button");
    button.Place({1, 0}, {1, 0}, {-40, 40}, {400, 200});
    EXPECT_TRUE(Near(RectOf(button), {{640, 40}, {1040, 240}}));
    EXPECT_EQ(button.AnchoredPosition(), (Vec2{-40, 40}));
    EXPECT_EQ(button.SizeDelta(), (Vec2{400, 200}));

    // Growing keeps the pivot where it is; moving keeps the size.
    button.SetSizeDelta({500, 100});
    EXPECT_TRUE(Near(RectOf(button), {{540, 40}, {1040, 140}}));
    button.SetAnchoredPosition({-100, 100});
    EXPECT_TRUE(Near(RectOf(button), {{480, 100}, {980, 200}}));

    // On the 1280 x 720 desktop (0.375 pixels a unit) the same layout, smaller, still in
    // the corners it hangs from.
    screen = {{1280, 720}, {}};
    EXPECT_TRUE(Near(RectOf(bar), {{0, 660}, {1280, 720}}));
    EXPECT_TRUE(Near(RectOf(button),
                     {{1280 - 600 * 0.375f, 100 * 0.375f}, {1280 - 100 * 0.375f, 200 * 0.375f}}));
}

TEST_F(UiLayout, InsetsFromAStretchedParentAndNestedRectangles) {
    RectTransform& panel = Add("Panel");
    panel.Stretch(100, 300, 100, 500);
    EXPECT_TRUE(Near(RectOf(panel), {{100, 300}, {980, 1420}}));
    // Size() and SetSize() read the engine's screen.
    engine.Input().screenWidth = 1080;
    engine.Input().screenHeight = 1920;
    EXPECT_EQ(panel.Size(), (Vec2{880, 1120}));

    // A child filling the panel's top half less 20 units all round, and its child centred
    // in it: each lays out in its parent's rectangle.
    RectTransform& header = Add("Header", &panel.GetEntity());
    header.anchorMin = {0, 0.5f};
    header.anchorMax = {1, 1};
    header.offsetMin = {20, 20};
    header.offsetMax = {-20, -20};
    EXPECT_TRUE(Near(RectOf(header), {{120, 880}, {960, 1400}}));
    RectTransform& icon = Add("Icon", &header.GetEntity());
    icon.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    EXPECT_TRUE(Near(RectOf(icon), {{490, 1090}, {590, 1190}}));

    // An entity with no RectTransform passes its parent's rectangle on.
    engine::Entity& group = engine.CurrentScene().CreateEntity("Group", &header.GetEntity());
    RectTransform& inGroup = Add("InGroup", &group);
    inGroup.Stretch();
    EXPECT_TRUE(Near(RectOf(inGroup), RectOf(header)));

    // Stretched anchors: SetSize sizes the rectangle itself, whatever the anchors' span.
    header.SetSize({400, 100});
    EXPECT_EQ(header.Size(), (Vec2{400, 100}));
    EXPECT_TRUE(Near(RectOf(header), {{540 - 200, 1140 - 50}, {540 + 200, 1140 + 50}}));

    // Under no canvas there is no rectangle.
    auto& loose = engine.CurrentScene().CreateEntity("Loose").AddComponent<RectTransform>();
    EXPECT_FALSE(loose.ScreenRect(screen).has_value());
}

TEST_F(UiLayout, ScaleActsAboutThePivotOnChildrenTooAndDrawScaleOnlyInDrawing) {
    RectTransform& button = Add("Button");
    button.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform& label = Add("Label", &button.GetEntity());
    label.Stretch(20, 20, 20, 20);
    button.scale = {0.5f, 0.5f};
    EXPECT_TRUE(Near(RectOf(button), {{440, 910}, {640, 1010}}));
    EXPECT_TRUE(Near(RectOf(label), {{450, 920}, {630, 1000}}));
    const auto placed = engine::PlaceInCanvas(label.GetEntity(), screen);
    EXPECT_FLOAT_EQ(placed->PixelsPerUnit(), 0.5f);

    button.scale = {1, 1};
    button.drawScale = {0.9f, 0.9f};
    EXPECT_TRUE(Near(RectOf(button), {{340, 860}, {740, 1060}})) << "hit tests keep the size";
    const auto drawn = engine::PlaceInCanvas(label.GetEntity(), screen, true);
    EXPECT_TRUE(Near(drawn->ScreenRect(), {{540 - 162, 960 - 72}, {540 + 162, 960 + 72}}));
}

TEST_F(UiLayout, SafeAreaKeepsContentOutOfTheNotchAndTheGestureBar) {
    RectTransform& background = Add("Background");
    background.Stretch();
    RectTransform& content = Add("Content", &background.GetEntity());
    content.Stretch();
    auto& safe = content.GetEntity().AddComponent<engine::SafeArea>();
    RectTransform& bar = Add("Bar", &content.GetEntity());
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.offsetMin = {0, -160};
    bar.offsetMax = {0, 0};

    // No insets: nothing changes.
    EXPECT_TRUE(Near(RectOf(content), {{0, 0}, {1080, 1920}}));

    // A notch of 120 pixels at the top and a gesture bar of 60 at the bottom.
    screen.safeArea = {120, 60, 0, 0};
    EXPECT_TRUE(Near(RectOf(background), {{0, 0}, {1080, 1920}})) << "the background fills";
    EXPECT_TRUE(Near(RectOf(content), {{0, 60}, {1080, 1800}}));
    EXPECT_TRUE(Near(RectOf(bar), {{0, 1640}, {1080, 1800}})) << "below the notch";

    // Only the sides it honours.
    safe.bottom = false;
    EXPECT_TRUE(Near(RectOf(content), {{0, 0}, {1080, 1800}}));
    // A rectangle already clear of the insets stays as it is.
    safe.bottom = true;
    content.Stretch(0, 100, 0, 200);
    EXPECT_TRUE(Near(RectOf(content), {{0, 100}, {1080, 1720}}));
    // Landscape with the notch on the left.
    screen = {{1920, 1080}, {0, 0, 90, 0}};
    content.Stretch();
    EXPECT_TRUE(Near(RectOf(content), {{90, 0}, {1920, 1080}}));

    // The platform's safe area is the engine's input state's.
    engine.Input().screenWidth = 1080;
    engine.Input().screenHeight = 1920;
    engine.Input().safeArea = {100, 0, 0, 0};
    EXPECT_TRUE(Near(*content.ScreenRect(), {{0, 0}, {1080, 1820}}));
}

TEST_F(UiLayout, CanvasesAreInSortingOrderThenSceneOrder) {
    engine::Scene& scene = engine.CurrentScene();
    auto& second = scene.CreateEntity("Second").AddComponent<Canvas>();
    auto& top = scene.CreateEntity("Top").AddComponent<Canvas>();
    top.sortingOrder = 5;
    auto& bottom = scene.CreateEntity("Bottom").AddComponent<Canvas>();
    bottom.sortingOrder = -1;
    scene.CreateEntity("Nested", &top.GetEntity()).AddComponent<Canvas>();
    auto& hidden = scene.CreateEntity("Hidden").AddComponent<Canvas>();
    hidden.GetEntity().SetActive(false);
    const std::vector<const Canvas*> expected{&bottom, canvas, &second, &top};
    EXPECT_EQ(Canvas::InDrawingOrder(scene), expected);
}

// Text fitting with characters of 0.5 em and lines of 1 em.
struct UiTextLayout : ::testing::Test {
    engine::FixedAdvanceTextMeasure measure{0.5f, 1.0f};
    engine::UIText text;
    Bounds rect{{100, 100}, {500, 200}};  // 400 x 100 pixels
};

TEST_F(UiTextLayout, AutoSizePicksTheLargestSizeThatFits) {
    text.text = "Twenty characters...";  // 20 characters: 10 ems wide
    text.autoSize = true;
    text.minFontSize = 10;
    text.maxFontSize = 200;
    // At one pixel a unit the width decides: 400 / 10 = 40 pixels.
    engine::UIText::Layout layout = text.LayOut(measure, rect, 1);
    EXPECT_EQ(layout.fontPixels, 40);
    EXPECT_TRUE(layout.fits);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 400);

    // Short text: the height decides, up to the rectangle's 100 pixels.
    text.text = "Go";
    EXPECT_EQ(text.LayOut(measure, rect, 1).fontPixels, 100);
    // ... and never beyond the largest size allowed, in canvas units times the scale.
    text.maxFontSize = 60;
    EXPECT_EQ(text.LayOut(measure, rect, 1).fontPixels, 60);
    EXPECT_EQ(text.LayOut(measure, rect, 0.5f).fontPixels, 30);

    // Nothing fits: the smallest size, said so.
    text.text = std::string(200, 'x');
    layout = text.LayOut(measure, rect, 1);
    EXPECT_EQ(layout.fontPixels, 10);
    EXPECT_FALSE(layout.fits);

    // Wrapped, a longer text fits on more lines at a size between.
    text.text = "one two three four five six";  // 27 characters
    text.maxFontSize = 200;
    text.wrap = true;
    layout = text.LayOut(measure, rect, 1);
    EXPECT_TRUE(layout.fits);
    const float height = static_cast<float>(layout.lines.size()) * layout.fontPixels;
    EXPECT_LE(height, 100);
    for (const auto& line : layout.lines)
        EXPECT_LE(line.width, 400) << line.text;
    // One pixel more does not fit.
    engine::UIText bigger = text;
    bigger.autoSize = false;
    bigger.fontSize = static_cast<float>(layout.fontPixels + 1);
    EXPECT_FALSE(bigger.LayOut(measure, rect, 1).fits);
    EXPECT_GT(layout.fontPixels, 29) << "wrapping lets it grow beyond one line's 29 pixels";
}

TEST_F(UiTextLayout, LinesBreakAtNewlinesAndBetweenWordsAndAlign) {
    text.text = "aaaa bbbb cccc\ndd";
    text.fontSize = 20;  // 10 pixels a character
    text.wrap = true;
    rect = {{0, 0}, {100, 200}};
    engine::UIText::Layout layout = text.LayOut(measure, rect, 1);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].text, "aaaa bbbb");
    EXPECT_EQ(layout.lines[1].text, "cccc");
    EXPECT_EQ(layout.lines[2].text, "dd");
    // Centred both ways: three lines of 20 pixels around the middle, each line centred.
    EXPECT_FLOAT_EQ(layout.lines[0].topLeft.y, 130);
    EXPECT_FLOAT_EQ(layout.lines[1].topLeft.y, 110);
    EXPECT_FLOAT_EQ(layout.lines[0].topLeft.x, 5);
    EXPECT_FLOAT_EQ(layout.lines[2].topLeft.x, 40);

    text.alignment = engine::TextAlignment::Right;
    text.verticalAlignment = engine::VerticalAlignment::Top;
    layout = text.LayOut(measure, rect, 1);
    EXPECT_FLOAT_EQ(layout.lines[0].topLeft.y, 200);
    EXPECT_FLOAT_EQ(layout.lines[2].topLeft.x, 80);
    text.alignment = engine::TextAlignment::Left;
    text.verticalAlignment = engine::VerticalAlignment::Bottom;
    layout = text.LayOut(measure, rect, 1);
    EXPECT_FLOAT_EQ(layout.lines[2].topLeft.y, 20);
    EXPECT_FLOAT_EQ(layout.lines[2].topLeft.x, 0);

    // Without wrap only the newline breaks, and the long line does not fit.
    text.wrap = false;
    layout = text.LayOut(measure, rect, 1);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_FALSE(layout.fits);
    // A word longer than the line stands alone.
    text.wrap = true;
    text.text = "a verylongword b";
    layout = text.LayOut(measure, rect, 1);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[1].text, "verylongword");
}

}  // namespace
