/*
 * Hands a level across a scene load: one scene creates the carrier entity, and the next finds it
 * and takes the level from it.
 */
#include "flow/SceneMenuArgument.h"

namespace glissade {

engine::Entity& SceneMenuArgument::Create(engine::Scene& into, const SceneReference& level) {
    engine::Entity& entity = into.CreateEntity("Scene Menu Argument");
    entity.AddComponent<SceneMenuArgument>().scene = level;
    entity.SetSurvivesSceneLoad(true);
    return entity;
}

engine::Handle<SceneMenuArgument> SceneMenuArgument::RetrieveAndDestroy(engine::Scene& from) {
    for (SceneMenuArgument* carrier : from.FindObjectsOfType<SceneMenuArgument>(true)) {
        if (carrier->GetEntity().IsMarkedForDestruction())
            continue;  // taken earlier this frame
        // A second call this frame skips this entity, so two carriers are handed out one per call.
        from.Destroy(carrier->GetEntity());
        return engine::HandleTo(carrier);
    }
    return {};
}

}  // namespace glissade
