// The engine tells the scene when the screen changes, and the layout helpers that follow
// it: a canvas that turns with the screen, a rectangle kept inside its parent, a grid.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleToFit.h"

namespace {

using engine::Vec2;

// Counts the screen changes it hears, with the screen's width at each.
class ScreenWatcher : public engine::ComponentBase<ScreenWatcher> {
  public:
    std::vector<int> widths;
    void OnScreenChanged() override { widths.push_back(GetEngine().Input().screenWidth); }
};

struct Screen : ::testing::Test {
    engine::Engine engine;
    engine::Entity* canvas = nullptr;

    void SetUp() override {
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        engine.RegisterScene(0, "ui", [this](engine::Scene& scene) {
            canvas = &scene.CreateEntity("Canvas");
            canvas->AddComponent<engine::Canvas>().turnWithScreen = true;
        });
        engine.LoadSceneNow(0);
    }
    void Resize(int width, int height) {
        engine.Input().screenWidth = width;
        engine.Input().screenHeight = height;
        engine.RunFrames(1);
    }
};

TEST_F(Screen, EveryChangeOfSizeDensityOrSafeAreaIsHeardOnceAndNothingElseIs) {
    auto& watcher = canvas->AddComponent<ScreenWatcher>();
    engine.RunFrames(3);
    EXPECT_TRUE(watcher.widths.empty()) << "the first frame and a still screen are no change";
    Resize(1920, 1080);
    engine.RunFrames(2);
    EXPECT_EQ(watcher.widths, (std::vector<int>{1920}));
    engine.Input().screenDpi = 440;
    engine.RunFrames(2);
    engine.Input().safeArea.left = 90;
    engine.RunFrames(2);
    Resize(1080, 1920);
    EXPECT_EQ(watcher.widths, (std::vector<int>{1920, 1920, 1920, 1080}));
}

TEST_F(Screen, ACanvasThatTurnsWithTheScreenKeepsItsUnitWhenAPhoneTurns) {
    const auto& c = *canvas->GetComponent<engine::Canvas>();
    const float upright = c.ScaleFactor({1170, 2532});
    EXPECT_FLOAT_EQ(c.ScaleFactor({2532, 1170}), upright);
    EXPECT_EQ(c.ReferenceFor({2532, 1170}), (Vec2{1920, 1080}));
    EXPECT_EQ(c.ReferenceFor({1170, 2532}), (Vec2{1080, 1920}));
    engine::Canvas still;
    EXPECT_LT(still.ScaleFactor({2532, 1170}), 0.6f * upright) << "without, a turned phone shrinks";
}

TEST_F(Screen, ARectangleTooLargeForItsParentShrinksToFitAndGrowsBackToOne) {
    engine::Entity& panel = engine.CurrentScene().CreateEntity("Panel", canvas);
    auto& rect = panel.AddComponent<engine::RectTransform>();
    rect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1400});
    auto& fit = panel.AddComponent<engine::ScaleToFit>();
    fit.margin = 20;
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(rect.scale.x, 1);
    Resize(2532, 1170);  // 1920 x 1080 units
    EXPECT_FLOAT_EQ(rect.scale.y, (1080.0f - 40) / 1400);
    const auto onScreen = rect.ScreenRect();
    ASSERT_TRUE(onScreen);
    EXPECT_GE(onScreen->min.y, 0);
    EXPECT_LE(onScreen->max.y, 1170);
    Resize(1170, 2532);
    EXPECT_FLOAT_EQ(rect.scale.x, 1);
}

TEST_F(Screen, AGridLaysItsCellsRowByRowAndCentresAShortRow) {
    engine::Entity& holder = engine.CurrentScene().CreateEntity("Grid", canvas);
    holder.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                       {500, 300});
    auto& grid = holder.AddComponent<engine::GridLayout>();
    grid.constraint = engine::GridConstraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.cellSize = {100, 100};
    grid.spacing = {10, 20};
    grid.padding = {5, 5, 5, 5};
    std::vector<engine::RectTransform*> cells;
    for (int i = 0; i < 4; ++i) {
        engine::Entity& cell = engine.CurrentScene().CreateEntity("Cell", &holder);
        cells.push_back(&cell.AddComponent<engine::RectTransform>());
    }
    engine.RunFrames(1);
    EXPECT_EQ(grid.CurrentShape().columns, 3);
    EXPECT_EQ(grid.CurrentShape().rows, 2);
    // Top left, in units from the grid's top left corner.
    EXPECT_EQ(cells[0]->offsetMin, (Vec2{5, -105}));
    EXPECT_EQ(cells[2]->offsetMax, (Vec2{325, -5}));
    EXPECT_EQ(cells[3]->offsetMin, (Vec2{5, -225}));

    // Two icons under a grid of five: the pair in the middle.
    grid.constraintCount = 5;
    grid.alignment = {0.5f, 0.5f};
    cells[2]->GetEntity().SetActive(false);
    cells[3]->GetEntity().SetActive(false);
    grid.LayOut();
    const float pairWidth = 2 * 100 + 10;
    EXPECT_FLOAT_EQ(cells[0]->offsetMin.x, 5 + (490 - pairWidth) / 2);
    EXPECT_FLOAT_EQ(cells[0]->offsetMax.y, -5 - (290.0f - 100) / 2);
}

}  // namespace
