#pragma once

#include <string>
#include <vector>

#include "engine/animation/IAnimatedColor.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/render/TextRenderer.h"

namespace engine {

class TextMeasure;

enum class VerticalAlignment { Top, Middle, Bottom };

// A line drawn round a text's letters, `width` canvas units wide; none at width 0.
struct TextOutline {
    Color color{0, 0, 0, 1};
    float width = 0;
};

// A text label in its entity's RectTransform. `fontSize` is the font's size (its em) in
// canvas units, so a label scales with its canvas; it is drawn at the whole number of
// screen pixels nearest to it, from glyphs rendered at that size, so that it is crisp on any
// screen. Line breaks ("\n") always break; with `wrap` lines also break between words to
// fit the rectangle's width. With `autoSize` the size is the largest whole number of pixels
// between minFontSize and maxFontSize at which the text fits the rectangle (minFontSize
// when none does), instead of fontSize.
class UIText : public ComponentBase<UIText>, public IAnimatedColor {
  public:
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

    UIText() = default;
    explicit UIText(std::string text_, float fontSize_ = 48)
        : text(std::move(text_)), fontSize(fontSize_) {}

    std::string text;
    float fontSize = 48;
    bool bold = false;
    TextOutline outline;
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::Centre;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool wrap = false;
    bool autoSize = false;
    float minFontSize = 24;
    float maxFontSize = 96;
    bool raycastTarget = false;

    struct Line {
        std::string text;
        float width = 0;  // pixels
        Vec2 topLeft{};   // screen pixels, y up
    };
    struct Layout {
        int fontPixels = 0;
        float lineHeight = 0;
        float lineSpacing = 0;
        std::vector<Line> lines;
        bool fits = true;  // within the rectangle at that size
    };

    // The lines as drawn in `rect` (screen pixels) at `pixelsPerUnit` screen pixels a
    // canvas unit, measured by `measure`.
    Layout LayOut(TextMeasure& measure, const Bounds& rect, float pixelsPerUnit) const;
    // The lines of the text at a font size, wrapped to `maxWidth` pixels when `wrap` is on.
    std::vector<Line> BreakLines(TextMeasure& measure, int fontPixels, float maxWidth) const;
};

}  // namespace engine
