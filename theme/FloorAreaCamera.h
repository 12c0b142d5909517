#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace glissade {

// Fits the level's floor (the entity tagged "Floor Area") into the part of the screen the
// interface leaves for play (the entity tagged "Play Viewport"), as soon as the interface
// has a size, and again whenever the screen changes (a phone turned, a window resized):
// each fit starts from where the camera stood before the first. On the entity of the
// scene's camera.
class FloorAreaCamera : public engine::ComponentBase<FloorAreaCamera> {
  public:
    bool runOnce = false;
    void OnFrameTick() override;
    void OnScreenChanged() override;

  private:
    // The camera as the scene set it up, before the first fit.
    struct Start {
        float orthographicSize = 0;
        engine::Vec3 position;
    };
    std::optional<Start> start_;
};

}  // namespace glissade
