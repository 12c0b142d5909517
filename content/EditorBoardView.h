#pragma once

#include <vector>

#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "engine/core/Scene.h"
#include "theme/ColorScheme.h"

namespace glissade {

// The board of the editor drawn as its level would be, from the game's own templates:
// floor, walls and their relief, the circuit, every pad and every block, under an entity
// named "Board". Nothing on it moves: its blocks take no drags. Under it a faint backdrop
// covers every square of the board, outside ones too (tagged as the floor area, so that
// the camera fits the whole board); a ring marks the selected square and a warning mark
// each square in `faults`.
engine::Entity& BuildEditorBoard(engine::Scene& scene, const LevelData& level,
                                 const ColorScheme& scheme, const GameAssets& assets,
                                 std::optional<Square> selected, const std::vector<Square>& faults);

}  // namespace glissade
