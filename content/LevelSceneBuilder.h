#pragma once

#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "engine/core/Scene.h"

namespace glissade {

// Builds a level scene from a level file:
//   "Level"   the level controller, the turn manager and the goal
//   "Floor"   floor layer (tag "Floor Area")
//   "Wall"    wall layer with its colliders
//   "Circuit" the wires of the switches, where the level has any
//   "Pads"    pads at square centres
//   "Blocks"  offset by half a square, so that blocks rest on whole-number positions
void BuildLevelScene(engine::Scene& scene, const LevelData& level, const GameAssets& assets);

}  // namespace glissade
