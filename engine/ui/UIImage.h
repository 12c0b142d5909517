#pragma once

#include <string>

#include "engine/animation/IAnimatedColor.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The widths of a picture's edges that 9-slice drawing keeps unstretched, in the picture's
// own pixels: its corners are drawn at their size, its edges stretch one way and its middle
// both, so one small rounded picture makes panels of any size.
struct SliceBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    friend bool operator==(const SliceBorder&, const SliceBorder&) = default;
};

// A picture (or, with no picture, a plain fill) filling its entity's RectTransform, tinted
// by `color`: the picture's straight RGBA times the colour, as sprites are.
//   slice           9-slice borders in picture pixels; the corners come out
//                   `sliceScale` canvas units a picture pixel (shrunk together when the
//                   rectangle is smaller than two borders)
//   preserveAspect  the picture keeps its shape, as large as fits, centred
//   raycastTarget   hit tests see it (also when it is fully transparent: an invisible
//                   blocker over the board)
// A button tints its image further while pressed, hovered or disabled (StateTint).
class UIImage : public ComponentBase<UIImage>, public IAnimatedColor {
  public:
    UIImage() = default;
    explicit UIImage(std::string picture_, Color color_ = Color::White())
        : picture(std::move(picture_)), color(color_) {}

    std::string picture;
    Color color = Color::White();
    SliceBorder slice;
    float sliceScale = 1;
    bool preserveAspect = false;
    bool raycastTarget = true;

    // The colour it is drawn in: `color` times the state tint.
    Color DrawColor() const {
        return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
                color.a * stateTint_.a};
    }
    // Animations and fades tint `color`.
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

    Color StateTint() const { return stateTint_; }
    void SetStateTint(Color tint) { stateTint_ = tint; }

  private:
    Color stateTint_ = Color::White();
};

}  // namespace engine
