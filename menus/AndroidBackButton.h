#pragma once

#include "engine/core/Component.h"

namespace glissade {

// Makes the device's back key (Escape on a keyboard) press the button on this entity: once
// per press, as a tap would, never while the key is held.
class AndroidBackButton : public engine::ComponentBase<AndroidBackButton> {
  public:
    void OnFrameTick() override;
};

}  // namespace glissade
