#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

// A rectangle of the user interface in screen pixels (origin bottom left, y up): anchors
// are fractions of the screen, offsets move the corners by pixels from their anchors.
class ScreenRect : public ComponentBase<ScreenRect> {
  public:
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 offsetMin{0, 0};
    Vec2 offsetMax{0, 0};

    // The rectangle on a screen of this size; empty while the screen has no size.
    Bounds Rect(Vec2 screenSize) const {
        return {
            {anchorMin.x * screenSize.x + offsetMin.x, anchorMin.y * screenSize.y + offsetMin.y},
            {anchorMax.x * screenSize.x + offsetMax.x, anchorMax.y * screenSize.y + offsetMax.y}};
    }
};

}  // namespace engine
