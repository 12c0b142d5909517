#pragma once

#include "engine/core/Component.h"

namespace glissade {

// Fits the level's floor (the entity tagged "Floor Area") into the part of the screen the
// interface leaves for play (the entity tagged "Play Viewport"), once per scene, as soon
// as the interface has a size. On the entity of the scene's camera.
class FloorAreaCamera : public engine::ComponentBase<FloorAreaCamera> {
  public:
    bool runOnce = false;
    void OnFrameTick() override;
};

}  // namespace glissade
