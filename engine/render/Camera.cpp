/*
 * Converts between screen pixels and world positions around the entity's position, using one scale
 * for both axes.
 */
#include "engine/render/Camera.h"

#include "engine/core/Entity.h"

namespace engine {

float Camera::UnitsPerPixel(Vec2 screenSize) const {
    // For example, orthographicSize 5 on a 1000 pixel high screen gives 0.01.
    return screenSize.y > 0 ? orthographicSize * 2 / screenSize.y : 0.0f;
}

Vec2 Camera::ScreenToWorld(Vec2 screen, Vec2 screenSize) const {
    const float k = UnitsPerPixel(screenSize);
    const Vec2 centre = GetEntity().Position().XY();
    return {centre.x + (screen.x - screenSize.x * 0.5f) * k,
            centre.y + (screen.y - screenSize.y * 0.5f) * k};
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 screenSize) const {
    const float k = UnitsPerPixel(screenSize);
    const Vec2 centre = GetEntity().Position().XY();
    // Zero height or zero orthographicSize would otherwise divide by zero below.
    if (k == 0)
        return {};
    return {(world.x - centre.x) / k + screenSize.x * 0.5f,
            (world.y - centre.y) / k + screenSize.y * 0.5f};
}

}  // namespace engine
