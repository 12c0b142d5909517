#pragma once

#include "content/GameAssets.h"
#include "engine/core/Scene.h"

namespace glissade {

// The credits (build index 3): who made the game and how, and the libraries and fonts it
// uses with their licences, rolling; a tap or the back button goes home. Once the final
// level is solved (the last of the catalogue) they open with the player's game: levels
// solved, those solved at par, the moves and the time, standing still a few seconds.
void BuildCreditsScreen(engine::Scene& scene, const GameAssets& assets);

}  // namespace glissade
