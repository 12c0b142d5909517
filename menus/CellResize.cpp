/*
 * Derives a square cell size from this entity's width and writes it to the grid when it differs.
 * The tick compares the rectangle settings of this entity and its parent with those it last saw,
 * and goes on to the costly Side only after a difference or when changed_ is set.
 */
#include "menus/CellResize.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"

namespace glissade {

void CellResize::RemapReferences(engine::ReferenceRemap& remap) {
    remap(gridToResize);
}

std::optional<float> CellResize::Side() const {
    const engine::GridLayout* grid = gridToResize.Get();
    const auto* rect = GetComponent<engine::RectTransform>();
    if (!grid || !rect || grid->constraint != engine::GridConstraint::FixedColumnCount ||
        grid->constraintCount <= 0) {
        return std::nullopt;
    }
    const auto k = static_cast<float>(grid->constraintCount);
    // The k columns have k - 1 gaps between them: a width of 500 with padding 10 on both sides,
    // spacing 10 and 5 columns gives (500 - 20 - 40) / 5 = 88.
    return (rect->Size().x - grid->padding.left - grid->padding.right - grid->spacing.x * (k - 1)) /
           k;
}

std::optional<CellResize::Placement> CellResize::PlacementOf(const engine::Entity* entity) {
    const auto* rect = entity ? entity->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect)
        return std::nullopt;
    return Placement{rect->anchorMin, rect->anchorMax, rect->offsetMin, rect->offsetMax,
                     rect->scale};
}

void CellResize::OnFrameTick() {
    const std::optional<Placement> own = PlacementOf(&GetEntity());
    const std::optional<Placement> parent = PlacementOf(GetEntity().Parent());
    if (!changed_ && own == own_ && parent == parent_)
        return;
    // Cleared even when no side can be worked out, so a grid assigned later, or a later change to
    // its columns, padding or spacing, needs MarkChanged to be noticed.
    changed_ = false;
    own_ = own;
    parent_ = parent;
    const std::optional<float> side = Side();
    engine::GridLayout* grid = gridToResize.Get();
    if (!side || !grid || grid->cellSize == engine::Vec2{*side, *side})
        return;
    grid->cellSize = {*side, *side};
    // At once: the grid may have ticked before this frame.
    grid->LayOut();
}

}  // namespace glissade
