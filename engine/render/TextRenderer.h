#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class TextAlignment { Left, Centre, Right };

// A line of text in the world, centred vertically on its entity; `height` is the height
// of a line in world units.
class TextRenderer : public ComponentBase<TextRenderer> {
  public:
    std::string text;
    float height = 0.5f;
    Color color = Color::White();
    int sortingOrder = 100;
    TextAlignment alignment = TextAlignment::Centre;
    bool bold = false;
};

}  // namespace engine
