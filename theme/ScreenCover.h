#pragma once

#include "engine/core/Component.h"

namespace glissade {

// Keeps its entity over the whole screen, whatever scene it is in and however that
// scene's camera looks: the scene transition's graphic, which outlives the scene it began
// in. On a canvas it is a square of the canvas's longer side; in the world, a sprite drawn
// one unit square, scaled to the camera's view; a little to spare either way.
class ScreenCover : public engine::ComponentBase<ScreenCover> {
  public:
    void OnStart() override { Cover(); }
    void OnFrameTick() override { Cover(); }

  private:
    void Cover();
};

}  // namespace glissade
