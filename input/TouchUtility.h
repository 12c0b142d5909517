#pragma once

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/input/InputState.h"

namespace glissade {

class TouchUtility {
  public:
    // A screen position (pixels, y up) in world units through the scene's camera, depth 0.
    static engine::Vec3 WorldPosition(const engine::Scene& scene, engine::Vec2 screen);
    static engine::Vec3 WorldTouchPosition(const engine::Scene& scene, const engine::Touch& touch) {
        return WorldPosition(scene, touch.position);
    }
};

}  // namespace glissade
