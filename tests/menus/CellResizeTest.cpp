// Square cells that follow the width they are given, and the home grid's tiles whose
// gadget icons stay square fifths of the tile as the screen turns.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "menus/CellResize.h"

namespace glissade::testing {
namespace {

struct Cells : ::testing::Test {
    engine::Engine engine;
    engine::GridLayout* grid = nullptr;
    CellResize* resize = nullptr;
    engine::RectTransform* cell = nullptr;

    void SetUp() override {
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        engine.RegisterScene(0, "grid", [this](engine::Scene& scene) {
            engine::Entity& canvas = scene.CreateEntity("Canvas");
            canvas.AddComponent<engine::Canvas>().screenMatchMode = engine::ScreenMatchMode::Expand;
            // Across the whole canvas, 200 units high.
            engine::Entity& row = scene.CreateEntity("Row", &canvas);
            row.AddComponent<engine::RectTransform>().BandAlongTop(200);
            grid = &row.AddComponent<engine::GridLayout>();
            grid->constraint = engine::GridConstraint::FixedColumnCount;
            grid->constraintCount = 4;
            grid->padding = {20, 40, 0, 0};
            grid->spacing = {10, 10};
            resize = &row.AddComponent<CellResize>();
            resize->gridToResize = engine::HandleTo(grid);
            cell = &scene.CreateEntity("Cell", &row).AddComponent<engine::RectTransform>();
        });
        engine.LoadSceneNow(0);
        engine.RunFrames(1);
    }
};

TEST_F(Cells, FixedColumnsGetSquareCellsThatFillTheWidthAsItChanges) {
    // (1080 - 20 - 40 - 10 x 3) / 4
    EXPECT_FLOAT_EQ(grid->cellSize.x, 247.5f);
    EXPECT_FLOAT_EQ(grid->cellSize.y, 247.5f);
    EXPECT_FLOAT_EQ(cell->Size().x, 247.5f);
    // A wider canvas (a tablet upright: 1440 units across) gives larger squares the same frame.
    engine.Input().screenWidth = 1440 * 2;
    engine.Input().screenHeight = 1920 * 2;
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(grid->cellSize.x, (1440.0f - 60 - 30) / 4);
    EXPECT_FLOAT_EQ(cell->Size().y, grid->cellSize.x);
}

TEST_F(Cells, ARectangleLaidOutAgainGetsItsSquaresTheNextTick) {
    // Narrowed by 200 units on the right, as a grid of tiles laid out afresh narrows a tile.
    grid->GetComponent<engine::RectTransform>()->offsetMax.x = -200;
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(grid->cellSize.x, (880.0f - 60 - 30) / 4);
    EXPECT_FLOAT_EQ(cell->Size().x, grid->cellSize.x);
}

TEST_F(Cells, AGridWithoutAFixedColumnCountIsLeftAlone) {
    for (const auto constraint :
         {engine::GridConstraint::Flexible, engine::GridConstraint::FixedRowCount}) {
        grid->constraint = constraint;
        grid->cellSize = {70, 30};
        resize->MarkChanged();
        engine.RunFrames(1);
        EXPECT_FALSE(resize->Side());
        EXPECT_EQ(grid->cellSize, (engine::Vec2{70, 30}));
    }
}

}  // namespace
}  // namespace glissade::testing
