#include "content/screens/HomeScreen.h"

#include "content/templates/MenuScreenTemplate.h"
#include "menus/AndroidQuit.h"

namespace glissade {

void BuildHomeScreen(engine::Scene& scene, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    MenuScreen screen = AddMenuScreen(scene, assets, nullptr);
    screen.canvas->AddComponent<AndroidQuit>();
}

}  // namespace glissade
