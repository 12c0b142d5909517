#pragma once

#include "content/GameAssets.h"
#include "engine/core/Scene.h"

namespace glissade {

// The reset confirmation (build index 5): clears every completion and statistic, keeping
// the settings, or goes back without.
void BuildResetScreen(engine::Scene& scene, const GameAssets& assets);

}  // namespace glissade
