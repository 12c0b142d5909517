#pragma once

#include <memory>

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
// The scene keeps the level it was built from (the hints read positions through it): a
// caller holding it shared hands it over as it is, and the other form copies it once.
void BuildLevelScene(engine::Scene& scene, std::shared_ptr<const LevelData> level,
                     const GameAssets& assets);
void BuildLevelScene(engine::Scene& scene, const LevelData& level, const GameAssets& assets);

}  // namespace glissade
