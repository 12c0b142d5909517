#pragma once

#include "content/LevelFile.h"
#include "core/model/BoardSnapshot.h"
#include "engine/core/Scene.h"

namespace glissade {

// The state of a level scene as the board model writes it: every block with its square,
// rotation, count, polarity, directions and painter mark, the bots in their order, the
// painted squares, every pad's state, the move count and whether the level is complete.
// Read from the scene's components, between turns.
model::BoardSnapshot SnapshotOfScene(const engine::Scene& scene, const LevelData& level);

}  // namespace glissade
