#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "progress/SceneReference.h"

namespace glissade {

// Carries a level from one scene into the next: a root entity that survives the scene
// load and holds the level, for the incoming scene to take and throw away. The game's own
// screens hand levels on by build index; this is for a screen that needs the whole level.
class SceneMenuArgument : public engine::ComponentBase<SceneMenuArgument> {
  public:
    SceneReference scene;

    // A new carrier of `level` in `into`, marked to survive the next scene load.
    static engine::Entity& Create(engine::Scene& into, const SceneReference& level);
    // The first carrier in the scene not already taken, or none. Its entity goes at the
    // end of the frame; until then the carrier can still be read.
    static engine::Handle<SceneMenuArgument> RetrieveAndDestroy(engine::Scene& from);
};

}  // namespace glissade
