#include "content/screens/CreditsScreen.h"

#include "content/templates/MenuScreenTemplate.h"

namespace glissade {

void BuildCreditsScreen(engine::Scene& scene, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    AddMenuScreen(scene, assets, "Credits");
}

}  // namespace glissade
