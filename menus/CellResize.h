#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/GridLayout.h"

namespace glissade {

// Keeps the cells of a grid with a fixed number of columns square and as wide as the
// rectangle of this entity allows, on every frame tick: whatever width the screen gives
// the rectangle, k columns of squares fill it between the grid's padding and spacing. A
// grid under any other constraint is left alone.
class CellResize : public engine::ComponentBase<CellResize> {
  public:
    engine::Handle<engine::GridLayout> gridToResize;

    // The side of a cell for the rectangle's width now; none when the grid does not have a
    // fixed column count.
    std::optional<float> Side() const;

    void OnFrameTick() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;
};

}  // namespace glissade
