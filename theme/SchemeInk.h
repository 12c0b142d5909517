#pragma once

#include "engine/core/Math.h"
#include "theme/ColorScheme.h"

namespace glissade {

// Colours for words and marks drawn on a scheme's floor (the menus' ground, the dialog's
// card) that a scheme does not list itself, mixed so that they read there for every
// colour vision: 4.5:1 for words, 3:1 for icons and bars (theme/ColorContrast's Legible).

// The highlight as ink: a celebration line, an unlocked gadget, a finished stage. The
// highlight itself is made to fill (the Next button, a glow) and may be too close to the
// floor to be read on it; this is the highlight (or the targets' gold, where that keeps
// more of its colour) drawn towards the interface colour just as far as it takes to read.
engine::Color HighlightInk(const ColorScheme& scheme);
// The same on another ground (a tile's card), to `ratio`.
engine::Color HighlightInk(const ColorScheme& scheme, engine::Color ground, float ratio);
// A quiet mark: a locked gadget, a line of small print. The floor drawn towards the
// interface colour just as far as a mark needs (3:1), or a word (4.5:1) with `words`.
engine::Color QuietInk(const ColorScheme& scheme, bool words = false);
// The filled part of a bar in the highlight, on its track `track` (opaque).
engine::Color BarInk(const ColorScheme& scheme, engine::Color track);

}  // namespace glissade
