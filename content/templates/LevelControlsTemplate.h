#pragma once

#include "engine/core/Scene.h"
#include "flow/LevelHints.h"
#include "theme/ColorScheme.h"

namespace glissade {

// The level screen's controls, on a canvas over the board: the title and the move counter
// in a band along the top, the back, restart, undo and hint buttons in a band along the
// bottom,
// both inside the safe area, and between them the play viewport (the entity tagged "Play
// Viewport"), the room the camera fits the board into.
// Gives the hints, which the level's builder hands the board model.
LevelHints& AddLevelControls(engine::Scene& scene, const ColorScheme& scheme);

// The bands' heights as fractions of the canvas's height.
inline constexpr float kTopBandFraction = 0.14f;
inline constexpr float kBottomBandFraction = 0.1f;

}  // namespace glissade
