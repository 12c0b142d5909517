/*
 * Shrinks a rectangle to fit its parent. FittingScale places parent and entity in the canvas and
 * compares their sizes in canvas units; Fit writes the result over whatever scale the rectangle
 * had.
 */
#include "engine/ui/ScaleToFit.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float ScaleToFit::FittingScale() const {
    const auto* rect = GetComponent<RectTransform>();
    const Entity* parent = GetEntity().Parent();
    if (!rect || !parent)
        return 1;
    const UiScreen screen = UiScreen::From(GetEngine().Input());
    const auto room = PlaceInCanvas(*parent, screen);
    const auto own = PlaceInCanvas(GetEntity(), screen);
    if (!room || !own || !(room->unitsToPixels > 0))
        return 1;
    // Both in the parent's frame: the rectangle as laid out, before any scale of its own.
    const Vec2 available = room->rect.Size() / room->unitsToPixels - Vec2{2 * margin, 2 * margin};
    const Vec2 size = own->rect.Size() / own->unitsToPixels;
    // A margin that uses up the parent also gives 1, never a zero or negative scale.
    if (!(size.x > 0) || !(size.y > 0) || !(available.x > 0) || !(available.y > 0))
        return 1;
    // One factor for both axes keeps the proportions: 400 x 600 in 500 x 300 gives min(1, 1.25,
    // 0.5) = 0.5.
    return std::min({1.0f, available.x / size.x, available.y / size.y});
}

void ScaleToFit::Fit() {
    if (auto* rect = GetComponent<RectTransform>()) {
        const float s = FittingScale();
        rect->scale = {s, s};
    }
}

}  // namespace engine
