#pragma once

#include <memory>

#include "content/GameAssets.h"
#include "engine/core/Scene.h"
#include "theme/ColorScheme.h"

namespace glissade {

class LevelCompletionDialog;

// The completion dialog of a level scene, hidden until the level is solved: a dimmed
// backdrop, a panel with the message, the star, and Next, restart and back buttons with
// the levels' previews; two entrances and two celebrations.
LevelCompletionDialog& AddCompletionDialog(engine::Scene& scene, const ColorScheme& scheme,
                                           const GameAssets& assets);

}  // namespace glissade
