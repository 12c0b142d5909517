#include "theme/IColorSchemeSource.h"

#include "engine/core/Scene.h"

namespace glissade {

namespace {

const ColorScheme* FirstScheme(const engine::Scene& scene, bool levels) {
    // A menu scene may hold a level controller without a level beside its theme (the home
    // screen loads levels through one); the first source of the kind asked for answers.
    for (const IColorSchemeSource* source : scene.FindObjectsOfType<IColorSchemeSource>()) {
        if (source->IsLevelScheme() == levels)
            return source->FindColorScheme();
    }
    return nullptr;
}

}  // namespace

const ColorScheme* LevelColorScheme(const engine::Scene& scene) {
    return FirstScheme(scene, true);
}

const ColorScheme* SceneColorScheme(const engine::Scene& scene) {
    if (const ColorScheme* level = LevelColorScheme(scene))
        return level;
    return FirstScheme(scene, false);
}

}  // namespace glissade
