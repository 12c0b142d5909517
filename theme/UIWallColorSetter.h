#pragma once

#include "theme/UIColorSetter.h"

namespace glissade {

// A widget in the walls' colour.
class UIWallColorSetter : public engine::ComponentBase<UIWallColorSetter, UIColorSetter> {
  public:
    engine::Color GetColor(const ColorScheme& colorScheme) const override {
        return colorScheme.wall;
    }
};

}  // namespace glissade
