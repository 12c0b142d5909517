#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "theme/ColorScheme.h"

namespace glissade {

// Colours its entity's widget from the scene's scheme, once, at creation: the image and
// the text label both, when the entity has both. The base takes the interface colour; the
// kinds below take others. A scene without colours (a bare test scene) leaves the widget
// as it was built.
class UIColorSetter : public engine::ComponentBase<UIColorSetter> {
  public:
    virtual engine::Color GetColor(const ColorScheme& colorScheme) const { return colorScheme.UI; }

    void OnCreate() override;
};

}  // namespace glissade
