#include "menus/CellResize.h"

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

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
    return (rect->Size().x - grid->padding.left - grid->padding.right - grid->spacing.x * (k - 1)) /
           k;
}

void CellResize::OnFrameTick() {
    const std::optional<float> side = Side();
    engine::GridLayout* grid = gridToResize.Get();
    if (!side || !grid)
        return;
    grid->cellSize = {*side, *side};
    // Laid out at once: the grid may have ticked before this frame.
    grid->LayOut();
}

}  // namespace glissade
