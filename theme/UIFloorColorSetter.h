#pragma once

#include "theme/UIColorSetter.h"

namespace glissade {

// A widget in the floor's colour.
class UIFloorColorSetter : public engine::ComponentBase<UIFloorColorSetter, UIColorSetter> {
  public:
    engine::Color GetColor(const ColorScheme& colorScheme) const override {
        return colorScheme.floor;
    }
};

}  // namespace glissade
