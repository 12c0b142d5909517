/*
 * Converts screen pixels to world positions with the camera found in the scene and the current
 * screen size, looked up on each call.
 */
#include "input/TouchUtility.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace glissade {

engine::Vec3 TouchUtility::WorldPosition(const engine::Scene& scene, engine::Vec2 screen) {
    const auto* camera = scene.FindObjectOfType<engine::Camera>();
    // Without a camera the pixel coordinates pass through unchanged as world units.
    if (!camera)
        return {screen.x, screen.y, 0};
    const engine::InputState& input = scene.GetEngine().Input();
    const engine::Vec2 size{static_cast<float>(input.screenWidth),
                            static_cast<float>(input.screenHeight)};
    const engine::Vec2 world = camera->ScreenToWorld(screen, size);
    return {world.x, world.y, 0};
}

}  // namespace glissade
