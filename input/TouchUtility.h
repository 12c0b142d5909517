#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputState.h"

namespace engine {
class Camera;
}

namespace glissade {

class TouchUtility {
  public:
    // A screen position (pixels, y up) in world units through `camera` on the screen that
    // `input` describes, depth 0; without a camera, the screen position itself.
    static engine::Vec3 WorldPosition(const engine::Camera* camera, const engine::InputState& input,
                                      engine::Vec2 screen);
    static engine::Vec3 WorldTouchPosition(const engine::Camera* camera,
                                           const engine::InputState& input,
                                           const engine::Touch& touch) {
        return WorldPosition(camera, input, touch.position);
    }
};

}  // namespace glissade
