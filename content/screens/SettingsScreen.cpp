#include "content/screens/SettingsScreen.h"

#include "content/templates/MenuScreenTemplate.h"

namespace glissade {

void BuildSettingsScreen(engine::Scene& scene, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    AddMenuScreen(scene, assets, "Settings");
}

}  // namespace glissade
