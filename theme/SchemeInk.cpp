#include "theme/SchemeInk.h"

#include "theme/ColorContrast.h"

namespace glissade {

namespace {
constexpr float kWords = 4.5f;
constexpr float kMarks = 3.0f;
}  // namespace

engine::Color HighlightInk(const ColorScheme& scheme) {
    return HighlightInk(scheme, scheme.floor, kWords);
}

engine::Color HighlightInk(const ColorScheme& scheme, engine::Color ground, float ratio) {
    // The highlight or the targets' gold, whichever keeps more of its own colour: a dark
    // scheme's highlight is a deep shade made to fill behind light words, and drawn light
    // enough to read it would be all but white.
    const float highlight = contrast::LegibleMix(scheme.UIHighlight, ground, scheme.UI, ratio);
    const float target = contrast::LegibleMix(scheme.target, ground, scheme.UI, ratio);
    const engine::Color from = target < highlight ? scheme.target : scheme.UIHighlight;
    return contrast::Legible(from, ground, scheme.UI, ratio);
}

engine::Color QuietInk(const ColorScheme& scheme, bool words) {
    return contrast::Legible(scheme.floor, scheme.floor, scheme.UI, words ? kWords : kMarks);
}

engine::Color BarInk(const ColorScheme& scheme, engine::Color track) {
    return contrast::Legible(scheme.UIHighlight, track, scheme.UI, kMarks);
}

}  // namespace glissade
