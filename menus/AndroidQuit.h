#pragma once

#include "engine/core/Component.h"

namespace glissade {

// On the home screen, the device's back key (Escape) puts the game in the background, as a
// phone's apps do: it keeps running and resumes where it was. A desktop window minimises.
class AndroidQuit : public engine::ComponentBase<AndroidQuit> {
  public:
    void OnFrameTick() override;
};

}  // namespace glissade
