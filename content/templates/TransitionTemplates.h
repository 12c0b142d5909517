#pragma once

#include <memory>

#include "engine/core/Scene.h"

namespace glissade {

// The graphic between two scenes: large soft tiles in the block colour of the scene it
// begins in, covering the screen (it outlives that scene).
engine::Template TransitionGraphicTemplate();

// The scene's side of a transition: the controller entity that makes the graphic, and the
// canvas whose "TransitionOut" animation dims the outgoing scene under it.
void AddSceneTransition(engine::Scene& scene);

}  // namespace glissade
