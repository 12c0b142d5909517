#pragma once

#include "engine/core/Component.h"

namespace engine {

// Keeps the RectTransform on its entity inside its parent's rectangle, less `margin`
// canvas units on every side, by shrinking its scale (never growing it past 1): a dialog
// designed for an upright phone stays whole on a turned one or a short window. Worked out
// when it is enabled and whenever the screen changes.
class ScaleToFit : public ComponentBase<ScaleToFit> {
  public:
    float margin = 20;

    // The scale it needs now: 1 when the rectangle fits as it is.
    float FittingScale() const;
    void Fit();

    void OnEnable() override { Fit(); }
    void OnStart() override { Fit(); }
    void OnScreenChanged() override { Fit(); }
};

}  // namespace engine
