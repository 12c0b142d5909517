#pragma once

#include "engine/core/Component.h"

namespace glissade {

// Keeps its entity over the whole screen, whatever scene it is in and however that
// scene's camera looks: the scene transition's graphic, which outlives the scene it began
// in. The entity's sprite is drawn one unit square; it is scaled to the view, with a
// little to spare.
class ScreenCover : public engine::ComponentBase<ScreenCover> {
  public:
    void OnStart() override { Cover(); }
    void OnFrameTick() override { Cover(); }

  private:
    void Cover();
};

}  // namespace glissade
