/*
 * Ties each menu scene's name and build index to the function that builds it. The name lookup and
 * the registration read the same table, so a name that is found gives an index that
 * RegisterMenuScenes registers.
 */
#include "content/screens/MenuScenes.h"

#include "content/screens/CreditsScreen.h"
#include "content/screens/HomeScreen.h"
#include "content/screens/ProgressScreen.h"
#include "content/screens/ResetScreen.h"
#include "content/screens/SettingsScreen.h"
#include "menus/MainMenu.h"

namespace glissade {

const MenuSceneName kMenuScenes[5] = {
    {"home", MainMenu::kHomeBuildIndex},         {"settings", MainMenu::kSettingsBuildIndex},
    {"progress", MainMenu::kProgressBuildIndex}, {"credits", MainMenu::kCreditsBuildIndex},
    {"reset", MainMenu::kResetBuildIndex},
};

// The match is exact, case included.
std::optional<int> MenuSceneBuildIndex(std::string_view name) {
    for (const MenuSceneName& scene : kMenuScenes) {
        if (scene.name == name)
            return scene.buildIndex;
    }
    return std::nullopt;
}

void RegisterMenuScenes(engine::Engine& engine, std::shared_ptr<const GameAssets> assets) {
    using Builder = void (*)(engine::Scene&, const GameAssets&);
    // Paired with kMenuScenes by position, not by build index: a reordering of one array must be
    // repeated in the other.
    const Builder builders[5] = {BuildHomeScreen, BuildSettingsScreen, BuildProgressScreen,
                                 BuildCreditsScreen, BuildResetScreen};
    for (int i = 0; i < 5; ++i) {
        // Each registered function shares ownership of the assets, which keeps them alive for
        // later builds.
        engine.RegisterScene(
            kMenuScenes[i].buildIndex, kMenuScenes[i].name,
            [assets, build = builders[i]](engine::Scene& scene) { build(scene, *assets); });
    }
}

}  // namespace glissade
