#pragma once

#include "content/GameAssets.h"
#include "engine/core/Scene.h"

namespace glissade {

// The progress screen (build index 2): every stage and every gadget, how far the player
// is with each.
void BuildProgressScreen(engine::Scene& scene, const GameAssets& assets);

}  // namespace glissade
