#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace glissade {

// Sizes the camera on its entity from the screen height and a design resolution.
class PixelPerfectCamera : public engine::ComponentBase<PixelPerfectCamera> {
  public:
    // The interface's pixel maths, kept from one camera to the next for the whole run:
    // every such camera of a run is handed the same record (a camera without one keeps
    // its own).
    struct PixelScale {
        float pixelsToUnits = 1;
        float scale = 1;
    };

    engine::Vec2 nativeResolution{1080, 1920};
    std::shared_ptr<PixelScale> pixelScale = std::make_shared<PixelScale>();

    void OnCreate() override;
};

}  // namespace glissade
