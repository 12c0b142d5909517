/*
 * Turns a screen position into world space by passing it, with the input's screen size as floats,
 * through the camera, then flattens the result to depth 0.
 */
#include "input/TouchUtility.h"

#include "engine/render/Camera.h"

namespace glissade {

engine::Vec3 TouchUtility::WorldPosition(const engine::Camera* camera,
                                         const engine::InputState& input, engine::Vec2 screen) {
    if (!camera)
        return {screen.x, screen.y, 0};
    const engine::Vec2 size{static_cast<float>(input.screenWidth),
                            static_cast<float>(input.screenHeight)};
    const engine::Vec2 world = camera->ScreenToWorld(screen, size);
    return {world.x, world.y, 0};
}

}  // namespace glissade
