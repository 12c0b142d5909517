/*
 * Arranges child rectangles in a grid by writing their anchors and offsets. A frame tick compares
 * the present settings and child count with those of the last layout and lays out only on a
 * difference. The rectangle's own size and the order of the children are not compared, so after
 * changing either, call LayOut.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Counting and placing share this test, so the running index in LayOut stays below the count the
// shape was made from.
bool Laid(const Entity& child) {
    return child.ActiveSelf() && !child.IsMarkedForDestruction() &&
           child.GetComponent<RectTransform>() != nullptr;
}

}  // namespace

int GridLayout::ChildCount() const {
    int count = 0;
    for (const auto& child : GetEntity().Children())
        count += Laid(*child) ? 1 : 0;
    return count;
}

GridLayout::Shape GridLayout::CurrentShape() const {
    const int n = ChildCount();
    if (n == 0)
        return {};
    // A zero or negative count acts as 1, which also keeps the division below valid.
    const int fixed = std::max(1, constraintCount);
    int columns = 1;
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            columns = std::min(fixed, n);
            break;
        case GridConstraint::FixedRowCount:
            // Rounding up makes the row count a ceiling: with 3 rows, 7 children take 3 columns,
            // but 4 take 2 columns and so only 2 rows.
            columns = (n + fixed - 1) / fixed;
            break;
        case GridConstraint::Flexible: {
            const auto* rect = GetComponent<RectTransform>();
            const float width = rect ? rect->Size().x - padding.left - padding.right : 0;
            const float step = cellSize.x + spacing.x;
            // The last column needs no spacing after it, hence the one added: width 320, cells of
            // 100 and spacing 10 give 330 / 110 = 3.
            const int fit = step > 0 ? static_cast<int>(std::floor((width + spacing.x) / step)) : 1;
            columns = std::clamp(fit, 1, n);
            break;
        }
    }
    return {columns, (n + columns - 1) / columns};
}

GridLayout::Settings GridLayout::Current() const {
    return {padding, cellSize, spacing, constraint, constraintCount, alignment, ChildCount()};
}

void GridLayout::OnFrameTick() {
    if (!(Current() == laidOutWith_))
        LayOut();
}

void GridLayout::LayOut() {
    // Recorded before the early return, so a grid with nothing to place is not tried again every
    // tick.
    laidOutWith_ = Current();
    const auto* rect = GetComponent<RectTransform>();
    const Shape shape = CurrentShape();
    if (!rect || shape.columns == 0)
        return;
    const Vec2 size = rect->Size();
    const Vec2 room{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    const Vec2 block{static_cast<float>(shape.columns) * cellSize.x +
                         static_cast<float>(shape.columns - 1) * spacing.x,
                     static_cast<float>(shape.rows) * cellSize.y +
                         static_cast<float>(shape.rows - 1) * spacing.y};
    // The block's top left, from the rectangle's top left (y down is negative).
    const float left = padding.left + (room.x - block.x) * alignment.x;
    // Alignment counts upwards but offsets run down from the top: with 100 units to spare, 1 adds
    // no shift and 0 moves the block down 100.
    const float top = -padding.top - (room.y - block.y) * (1 - alignment.y);
    int i = 0;
    for (const auto& child : GetEntity().Children()) {
        if (!Laid(*child))
            continue;
        const int column = i % shape.columns;
        const int row = i / shape.columns;
        ++i;
        auto* cell = child->GetComponent<RectTransform>();
        const Vec2 at{left + static_cast<float>(column) * (cellSize.x + spacing.x),
                      top - static_cast<float>(row) * (cellSize.y + spacing.y)};
        cell->anchorMin = {0, 1};
        cell->anchorMax = {0, 1};
        cell->offsetMin = {at.x, at.y - cellSize.y};
        cell->offsetMax = {at.x + cellSize.x, at.y};
    }
}

}  // namespace engine
