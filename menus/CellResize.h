#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"

namespace glissade {

// Keeps the cells of a grid with a fixed number of columns square and as wide as the
// rectangle of this entity allows: whatever width the screen gives the rectangle, k columns
// of squares fill it between the grid's padding and spacing. A grid under any other
// constraint is left alone.
//
// It looks every frame tick, but works the width out afresh only when it may have changed:
// at the start, when the screen changed, or when the rectangle or its parent's were moved
// or resized (a grid of tiles laid out again). Working it out costs a walk up to the
// canvas, which a home screen of a hundred tiles cannot afford every frame.
class CellResize : public engine::ComponentBase<CellResize> {
  public:
    engine::Handle<engine::GridLayout> gridToResize;

    // The side of a cell for the rectangle's width now; none when the grid does not have a
    // fixed column count.
    std::optional<float> Side() const;
    // Works the side out again on the next frame tick.
    void MarkChanged() { changed_ = true; }

    void OnEnable() override { changed_ = true; }
    void OnScreenChanged() override { changed_ = true; }
    void OnFrameTick() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    // The rectangles' settings when the side was last worked out.
    struct Placement {
        engine::Vec2 anchorMin, anchorMax, offsetMin, offsetMax, scale;
        bool operator==(const Placement&) const = default;
    };
    static std::optional<Placement> PlacementOf(const engine::Entity* entity);
    std::optional<Placement> own_;
    std::optional<Placement> parent_;
    bool changed_ = true;
};

}  // namespace glissade
