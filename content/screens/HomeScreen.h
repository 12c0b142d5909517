#pragma once

#include "content/GameAssets.h"
#include "engine/core/Scene.h"

namespace glissade {

// The home screen (build index 0): every level of the session's catalogue as a tile in
// one scrolling grid, in stages of twelve, with the ways to the settings and the progress
// screens and the progress towards the next gadget.
void BuildHomeScreen(engine::Scene& scene, const GameAssets& assets);

}  // namespace glissade
