#include "content/screens/ProgressScreen.h"

#include "content/templates/MenuScreenTemplate.h"

namespace glissade {

void BuildProgressScreen(engine::Scene& scene, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    AddMenuScreen(scene, assets, "Progress");
}

}  // namespace glissade
