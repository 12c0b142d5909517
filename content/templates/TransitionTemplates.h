#pragma once

#include <memory>

#include "engine/core/Scene.h"
#include "theme/ColorScheme.h"

namespace glissade {

// The graphic between two scenes: large soft tiles in the level's block colour, covering
// the screen (it outlives the scene it began in).
engine::Template TransitionGraphicTemplate(const ColorScheme& scheme);

// The scene's side of a transition: the controller entity that makes the graphic, and the
// canvas whose "TransitionOut" animation dims the outgoing scene under it.
void AddSceneTransition(engine::Scene& scene, const ColorScheme& scheme);

}  // namespace glissade
