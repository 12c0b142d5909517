#pragma once

#include "engine/core/Component.h"

namespace engine {

// Keeps the RectTransform on its entity out of the screen's safe-area insets
// (InputState::safeArea: a notch, rounded corners, a gesture bar): after the rectangle is
// laid out, each side it honours is moved inwards to the safe area's edge if it lay beyond
// it. A full-screen background stays full screen and holds a SafeArea child that carries
// the content. With no insets (a desktop window) it changes nothing.
class SafeArea : public ComponentBase<SafeArea> {
  public:
    bool top = true;
    bool bottom = true;
    bool left = true;
    bool right = true;
};

}  // namespace engine
