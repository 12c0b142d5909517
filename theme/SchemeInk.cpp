#include "theme/SchemeInk.h"

#include "theme/ColorContrast.h"

namespace glissade {

namespace {
constexpr float kWords = 4.5f;
constexpr float kMarks = 3.0f;
}  // namespace

engine::Color HighlightInk(const ColorScheme& scheme) {
    return contrast::Legible(scheme.UIHighlight, scheme.floor, scheme.UI, kWords);
}

engine::Color QuietInk(const ColorScheme& scheme, bool words) {
    return contrast::Legible(scheme.floor, scheme.floor, scheme.UI, words ? kWords : kMarks);
}

engine::Color BarInk(const ColorScheme& scheme, engine::Color track) {
    return contrast::Legible(scheme.UIHighlight, track, scheme.UI, kMarks);
}

}  // namespace glissade
