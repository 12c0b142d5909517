/*
 * Keeps two placements for each listed rectangle and applies the one that fits the canvas's shape.
 * The canvas should be set before rectangles are added, since adding one places it at once.
 */
#include "menus/TurnedLayout.h"

#include "engine/core/Scene.h"

namespace glissade {

RectPlacement RectPlacement::Of(const engine::RectTransform& rect) {
    return {rect.anchorMin, rect.anchorMax, rect.offsetMin, rect.offsetMax, rect.pivot};
}

RectPlacement RectPlacement::At(engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 position,
                                engine::Vec2 size) {
    // Turns a position and size into corner offsets. Position (10, 20), size (100, 40) and pivot
    // (0.5, 0) give min (-40, 20) and max (60, 60).
    const engine::Vec2 min{position.x - pivot.x * size.x, position.y - pivot.y * size.y};
    return {anchor, anchor, min, {min.x + size.x, min.y + size.y}, pivot};
}

RectPlacement RectPlacement::Stretched(float left, float bottom, float right, float top) {
    // Right and top are negated because offsetMax counts from the parent's upper right corner, so
    // a positive margin must point inwards.
    return {{0, 0}, {1, 1}, {left, bottom}, {-right, -top}, {0.5f, 0.5f}};
}

void RectPlacement::ApplyTo(engine::RectTransform& rect) const {
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.offsetMin = offsetMin;
    rect.offsetMax = offsetMax;
    rect.pivot = pivot;
}

void TurnedLayout::Add(engine::RectTransform& rect, const RectPlacement& turned) {
    // The current placement is copied before the other overload may overwrite it.
    Add(rect, RectPlacement::Of(rect), turned);
}

void TurnedLayout::Add(engine::RectTransform& rect, const RectPlacement& upright,
                       const RectPlacement& turned) {
    entries_.push_back({engine::HandleTo(&rect), upright, turned});
    (Turned() ? turned : upright).ApplyTo(rect);
}

bool TurnedLayout::Turned() const {
    const engine::Canvas* c = canvas.Get();
    if (!c)
        return false;
    const engine::Vec2 units = c->SizeInUnits(c->PixelSize());
    // A square canvas counts as upright, as does a missing one.
    return units.x > units.y;
}

void TurnedLayout::LayOut() {
    const bool turned = Turned();
    for (const Entry& entry : entries_)
        if (engine::RectTransform* rect = entry.rect.Get())
            (turned ? entry.turned : entry.upright).ApplyTo(*rect);
    if (afterLayOut)
        afterLayOut(turned);
}

void TurnedLayout::RemapReferences(engine::ReferenceRemap& remap) {
    remap(canvas);
    for (Entry& entry : entries_)
        remap(entry.rect);
}

}  // namespace glissade
