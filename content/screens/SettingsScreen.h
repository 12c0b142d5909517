#pragma once

#include "content/GameAssets.h"
#include "engine/core/Scene.h"

namespace glissade {

// The settings screen (build index 1): the sound button, the maker's links, the way to
// reset the game, back home.
void BuildSettingsScreen(engine::Scene& scene, const GameAssets& assets);

}  // namespace glissade
