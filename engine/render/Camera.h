#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// An orthographic camera looking at its entity's position. `orthographicSize` is half the
// visible height in world units; the visible width follows from the screen's shape.
// Screen coordinates are pixels from the bottom-left corner, y up.
class Camera : public ComponentBase<Camera> {
  public:
    float orthographicSize = 5;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

    Vec2 ScreenToWorld(Vec2 screen, Vec2 screenSize) const;
    Vec2 WorldToScreen(Vec2 world, Vec2 screenSize) const;
    // World units per screen pixel.
    float UnitsPerPixel(Vec2 screenSize) const;
};

}  // namespace engine
