#pragma once

#include "theme/SchemeInk.h"
#include "theme/UIColorSetter.h"

namespace glissade {

// A word or mark in the highlight, drawn on the floor: the highlight as ink (HighlightInk).
class UIHighlightInkColorSetter
    : public engine::ComponentBase<UIHighlightInkColorSetter, UIColorSetter> {
  public:
    engine::Color GetColor(const ColorScheme& colorScheme) const override {
        return HighlightInk(colorScheme);
    }
};

}  // namespace glissade
