#pragma once

#include "content/GameAssets.h"
#include "engine/core/Scene.h"
#include "theme/ColorScheme.h"

namespace glissade {

class SceneManager;

// The row of the home screen's two ways to a made level: the daily puzzle's tile, and the
// endless run's beside it. `row` gets the cards (the caller places it); `controller` loads
// the levels. Nothing where the assets make no levels.
void AddPlayTiles(engine::Scene& scene, engine::Entity& row, const GameAssets& assets,
                  const ColorScheme& menu, SceneManager& controller);

}  // namespace glissade
