#pragma once

#include "engine/core/Math.h"

namespace engine {

// A component whose tint an animation may change (colour and alpha tracks). Sprites
// implement it; any drawn component (an image, a text) can, and is then animated alike.
class IAnimatedColor {
  public:
    virtual ~IAnimatedColor() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

}  // namespace engine
