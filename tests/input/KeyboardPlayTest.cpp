#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "input/DraggableBlock.h"
#include "input/KeyboardBlockSelector.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// Two blocks: the top one may only go right; the bottom one any straight way.
struct KeyboardLevel {
    LevelHarness level{
        LevelText("#######\n"
                  "#a....#\n"
                  "#.....#\n"
                  "#b....#\n"
                  "#######\n",
                  "a = { block = \"draggable\", allow = [\"right\"] }\n"
                  "b = { block = \"draggable\" }")};
    KeyboardBlockSelector& Selector() {
        return *level.Scene().FindObjectOfType<KeyboardBlockSelector>();
    }
    // One frame in which `keys` went down, then the turn to its end.
    void Press(std::initializer_list<engine::Key> keys) {
        level.engine.Input().BeginFrame();
        level.engine.Input().keysDown = keys;
        level.RunFrames(1);
        level.engine.Input().keysDown.clear();
        ASSERT_TRUE(level.RunUntilIdle());
    }
    Block& At(int column, int row) { return level.RequireBlockAt(column, row); }
};

TEST(KeyboardPlay, TabWalksTheBlocksAndTheArrowsFlickTheSelectedOne) {
    KeyboardLevel k;
    EXPECT_EQ(k.Selector().Selected(), nullptr);
    k.Press({engine::Key::SelectNext});
    Block& a = k.At(1, 1);
    ASSERT_EQ(k.Selector().Selected(), a.GetComponent<DraggableBlock>());
    EXPECT_NE(a.GetEntity().FindChild("Keyboard Selection"), nullptr);  // it shows

    k.Press({engine::Key::SelectNext});
    Block& b = k.At(1, 3);
    EXPECT_EQ(k.Selector().Selected(), b.GetComponent<DraggableBlock>());
    EXPECT_EQ(a.GetEntity().FindChild("Keyboard Selection"), nullptr);  // moved on
    k.Press({engine::Key::SelectPrevious});
    EXPECT_EQ(k.Selector().Selected(), a.GetComponent<DraggableBlock>());

    // The rulebook decides: left is refused, down is more than 45 degrees off right and
    // refused, down-right snaps onto right.
    k.Press({engine::Key::FlickLeft});
    k.Press({engine::Key::FlickDown});
    EXPECT_EQ(k.level.SquareOf(a), (Square{1, 1}));
    EXPECT_EQ(k.level.Moves().MoveCount(), 0);
    k.Press({engine::Key::FlickDownRight});
    EXPECT_EQ(k.level.SquareOf(a), (Square{5, 1}));
    EXPECT_EQ(k.level.Moves().MoveCount(), 1);
    EXPECT_NE(a.GetEntity().FindChild("Keyboard Selection"), nullptr);  // went along
}

TEST(KeyboardPlay, AFlickWithNothingSelectedSelectsFirst) {
    KeyboardLevel k;
    k.Press({engine::Key::FlickRight});
    EXPECT_EQ(k.level.Moves().MoveCount(), 0);
    EXPECT_EQ(k.Selector().Selected(), k.At(1, 1).GetComponent<DraggableBlock>());
}

}  // namespace
}  // namespace glissade::testing
