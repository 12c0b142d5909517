#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace glissade {

// Sizes the camera on its entity from the screen height and a design resolution.
class PixelPerfectCamera : public engine::ComponentBase<PixelPerfectCamera> {
  public:
    engine::Vec2 nativeResolution{1080, 1920};
    // Shared by every such camera for the whole run, as the interface's pixel maths is.
    static float pixelsToUnits;
    static float scale;

    void OnCreate() override;
};

}  // namespace glissade
