#pragma once

#include "content/GameAssets.h"
#include "engine/core/Scene.h"

namespace glissade {

// The credits (build index 3): who made the game, and the libraries and fonts it uses
// with their licences, rolling; a tap or the back button goes home.
void BuildCreditsScreen(engine::Scene& scene, const GameAssets& assets);

}  // namespace glissade
