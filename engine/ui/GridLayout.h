#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Which of a grid's sides is fixed.
enum class GridConstraint {
    Flexible,          // as many columns as fit the rectangle's width
    FixedColumnCount,  // constraintCount columns, as many rows as it takes
    FixedRowCount,     // constraintCount rows, as many columns as it takes
};

// Lays the active children of its entity that have a RectTransform out in cells of
// `cellSize` canvas units, row by row from the top left of its rectangle less `padding`,
// `spacing` apart; the block of cells sits in the padded rectangle at `alignment` (0 left
// or bottom, 0.5 centred, 1 right or top), so that a short row of two is centred under a
// grid of five. Children are sized to their cell and anchored at the rectangle's top left.
// Laid out on every frame tick and whenever asked (LayOut), so that a cell size changed
// this frame shows this frame.
class GridLayout : public ComponentBase<GridLayout> {
  public:
    struct Padding {
        float left = 0;
        float right = 0;
        float top = 0;
        float bottom = 0;
    };
    Padding padding;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    Vec2 alignment{0, 1};  // top left

    // The columns and rows the current children take.
    struct Shape {
        int columns = 0;
        int rows = 0;
    };
    Shape CurrentShape() const;
    void LayOut();

    void OnStart() override { LayOut(); }
    void OnFrameTick() override;
    void OnScreenChanged() override { LayOut(); }

  private:
    // What the last layout was made of.
    struct Settings {
        Padding padding;
        Vec2 cellSize;
        Vec2 spacing;
        GridConstraint constraint = GridConstraint::Flexible;
        int constraintCount = 0;
        Vec2 alignment;
        int children = -1;
        bool operator==(const Settings& o) const {
            return padding.left == o.padding.left && padding.right == o.padding.right &&
                   padding.top == o.padding.top && padding.bottom == o.padding.bottom &&
                   cellSize == o.cellSize && spacing == o.spacing && constraint == o.constraint &&
                   constraintCount == o.constraintCount && alignment == o.alignment &&
                   children == o.children;
        }
    };
    Settings laidOutWith_;
    Settings Current() const;
    int ChildCount() const;
};

}  // namespace engine
