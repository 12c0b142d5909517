/*
 * Checks what takes a press when a button is drawn over a block of the board: the button where it
 * covers the block, the block's drag listener where it does not. The fixture builds a level, lays
 * the button over the block and counts clicks, drag starts and drag ends through subscriptions.
 * The tests then move a pointer in board coordinates and compare the counters, once for each value
 * of the bool parameter.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "input/DragTouchListener.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/Pointer.h"

namespace glissade::testing {
namespace {

// A level scene with a button of the user interface drawn over the left half of a block.
struct UiOverBoard : ::testing::TestWithParam<bool> {
    // The members are initialised in the order they are declared, and the later ones read the
    // earlier: the block comes from the level, the listener and centre from the block, the pointer
    // from the level's engine. Keep that order when adding to them.
    LevelHarness level{LevelText("#######\n#a....#\n#.....#\n#######\n")};
    Block& block = level.RequireBlockAt(1, 1);
    DragTouchListener& listener = *block.GetComponent<DragTouchListener>();
    engine::Vec2 centre = block.GetEntity().Position().XY();
    Pointer pointer{level.engine, GetParam()};
    engine::UIButton* button = nullptr;
    int clicks = 0;
    int dragStarts = 0;
    int dragEnds = 0;

    void SetUp() override {
        engine::Entity& canvas = level.Scene().CreateEntity("Canvas");
        auto& ui = canvas.AddComponent<engine::Canvas>();
        // The button is placed at a point measured on the screen, so canvas units have to equal
        // pixels for it to land on the block.
        ui.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;  // a unit a pixel
        engine::Entity& entity = level.Scene().CreateEntity("Button", &canvas);
        // 300 x 150 pixels, its right edge through the block's centre.
        const engine::Vec2 at = pointer.ScreenOf(centre);
        entity.AddComponent<engine::RectTransform>().Place({0, 0}, {1, 0.5f}, at, {300, 150});
        entity.AddComponent<engine::UIImage>("ui-panel");
        button = &entity.AddComponent<engine::UIButton>();
        button->Click.Subscribe([this] { ++clicks; });
        listener.DragStart.Subscribe([this] { ++dragStarts; });
        listener.DragEnd.Subscribe([this](engine::Vec3) { ++dragEnds; });
    }
};

TEST_P(UiOverBoard, APressOnAButtonOverABlockClicksAndStartsNoDrag) {
    const engine::Vec2 onButton = centre + engine::Vec2{-0.25f, 0};
    pointer.Drag(onButton, onButton + engine::Vec2{2, 0});
    EXPECT_EQ(dragStarts, 0);
    EXPECT_FALSE(listener.dragging);
    EXPECT_EQ(clicks, 0) << "released off the button";
    pointer.Press(onButton);
    pointer.Release();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dragStarts, 0);
    level.RunUntilIdle();
    EXPECT_EQ(level.SquareOf(block), (Square{1, 1})) << "the block stayed";
    EXPECT_EQ(level.Moves().MoveCount(), 0);
}

TEST_P(UiOverBoard, ThePartOfTheBlockBesideTheButtonStillDrags) {
    // A drag of the board that ends over the button is the board's, and no click.
    pointer.Drag(centre + engine::Vec2{0.25f, 0}, centre + engine::Vec2{-0.3f, 0});
    EXPECT_EQ(dragStarts, 1);
    EXPECT_EQ(dragEnds, 1);
    EXPECT_EQ(clicks, 0);
    level.RunUntilIdle();

    pointer.Drag(centre + engine::Vec2{0.25f, 0}, centre + engine::Vec2{2, 0});
    EXPECT_EQ(dragStarts, 2);
    EXPECT_EQ(dragEnds, 2);
    level.RunUntilIdle();
    // The pointer moved 1.75 units, but the block ends at x = 5, the last open square of its row
    // "#a....#".
    EXPECT_EQ(level.SquareOf(block), (Square{5, 1}));
}

TEST_P(UiOverBoard, ADisabledButtonOrAnInvisibleBlockerStillKeepsThePress) {
    const engine::Vec2 onButton = centre + engine::Vec2{-0.25f, 0};
    // A disabled button gives no click, yet it still covers the block, so the press must not fall
    // through and start a drag.
    button->SetInteractable(false);
    pointer.Drag(onButton, onButton + engine::Vec2{2, 0});
    EXPECT_EQ(dragStarts, 0);
    EXPECT_EQ(clicks, 0);

    // Hidden, the button covers nothing: the block drags.
    button->GetEntity().SetActive(false);
    pointer.Drag(onButton, onButton + engine::Vec2{2, 0});
    EXPECT_EQ(dragStarts, 1);
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, UiOverBoard, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Touch" : "Mouse"; });

}  // namespace
}  // namespace glissade::testing
