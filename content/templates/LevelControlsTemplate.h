#pragma once

#include "engine/core/Scene.h"
#include "flow/LevelHints.h"
#include "theme/ColorScheme.h"

namespace glissade {

// The level screen's controls, on a canvas over the board: the title and the move counter
// in a band along the top, the back, restart, undo and hint buttons in a band along the
// bottom, both inside the safe area, and between them the play viewport (the entity tagged
// FloorAreaCamera::playViewportTag), the room the camera fits the board into. On a screen wider
// than tall the bands stand in a column at the left and the board takes the height
// (flow/LevelControlsLayout).
// Gives the hints, which know the controls beside them; the level's builder hands both the
// level controller and the turn manager, and the hints the board model.
LevelHints& AddLevelControls(engine::Scene& scene, const ColorScheme& scheme);

}  // namespace glissade
