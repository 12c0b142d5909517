#pragma once

#include "content/GameAssets.h"
#include "engine/core/Scene.h"

namespace glissade {

// The level editor: the board being drawn (the run's desk keeps it), the tools and gadgets
// to draw with, the settings of the piece selected, undo and redo, the board's size and
// colours, the verdict on it, and Test and Save.
void BuildEditorScreen(engine::Scene& scene, const GameAssets& assets);

}  // namespace glissade
