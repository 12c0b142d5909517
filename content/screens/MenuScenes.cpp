/*
 * One table ties each menu screen's name and build index to the function that builds it. The name
 * lookup and the engine registration both walk this table, so a new row reaches both.
 */
#include "content/screens/MenuScenes.h"

#include <string>

#include "content/screens/CreditsScreen.h"
#include "content/screens/EditorScreen.h"
#include "content/screens/HomeScreen.h"
#include "content/screens/MyLevelsScreen.h"
#include "content/screens/ProgressScreen.h"
#include "content/screens/ResetScreen.h"
#include "content/screens/SettingsScreen.h"
#include "flow/BuildIndex.h"

namespace glissade {

const std::array<MenuScene, 7> kMenuScenes = {{
    {"home", kHomeBuildIndex, BuildHomeScreen},
    {"settings", kSettingsBuildIndex, BuildSettingsScreen},
    {"progress", kProgressBuildIndex, BuildProgressScreen},
    {"credits", kCreditsBuildIndex, BuildCreditsScreen},
    {"reset", kResetBuildIndex, BuildResetScreen},
    {"editor", kEditorBuildIndex, BuildEditorScreen},
    {"my-levels", kMyLevelsBuildIndex, BuildMyLevelsScreen},
}};

// Names are compared exactly, case included; an unknown name gives nullopt.
std::optional<int> MenuSceneBuildIndex(std::string_view name) {
    for (const MenuScene& scene : kMenuScenes) {
        if (scene.name == name)
            return scene.buildIndex;
    }
    return std::nullopt;
}

void RegisterMenuScenes(engine::Engine& engine, std::shared_ptr<const GameAssets> assets) {
    for (const MenuScene& menu : kMenuScenes) {
        // The lambda holds its own share of the assets and a copy of the build pointer, so it
        // stays valid after this call returns.
        engine.RegisterScene(
            menu.buildIndex, std::string(menu.name),
            [assets, build = menu.build](engine::Scene& scene) { build(scene, *assets); });
    }
}

}  // namespace glissade
