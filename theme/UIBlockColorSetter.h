#pragma once

#include "theme/UIColorSetter.h"

namespace glissade {

// A widget in the blocks' colour.
class UIBlockColorSetter : public engine::ComponentBase<UIBlockColorSetter, UIColorSetter> {
  public:
    engine::Color GetColor(const ColorScheme& colorScheme) const override {
        return colorScheme.block;
    }
};

}  // namespace glissade
