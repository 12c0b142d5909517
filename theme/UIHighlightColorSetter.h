#pragma once

#include "theme/UIColorSetter.h"

namespace glissade {

// A widget in the interface's highlight colour.
class UIHighlightColorSetter : public engine::ComponentBase<UIHighlightColorSetter, UIColorSetter> {
  public:
    engine::Color GetColor(const ColorScheme& colorScheme) const override {
        return colorScheme.UIHighlight;
    }
};

}  // namespace glissade
