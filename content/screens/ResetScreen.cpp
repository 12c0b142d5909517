#include "content/screens/ResetScreen.h"

#include "content/templates/MenuScreenTemplate.h"

namespace glissade {

void BuildResetScreen(engine::Scene& scene, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    AddMenuScreen(scene, assets, "Reset Game");
}

}  // namespace glissade
