/*
 * Sets up the engine's scenes for play and picks the one to start in. The catalogue and the assets
 * are loaded into shared, read-only objects, which the scene builders keep, as they run long after
 * this function has returned. The session gets the catalogue before its save game is asked about
 * solved levels. A catalogue that cannot be loaded is printed on standard error and gives nothing;
 * a level that fails later, when home opens it, is logged and leaves the scene unbuilt.
 */
#include "app/GameScenes.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/LevelLoading.h"
#include "content/Catalogue.h"
#include "content/ContentError.h"
#include "content/LevelSceneBuilder.h"
#include "content/SceneRegistry.h"
#include "engine/core/Log.h"
#include "flow/SceneManager.h"
#include "progress/GameSession.h"

namespace glissade {

std::optional<GameScenes> RegisterGameScenes(engine::Engine& engine, GameAssets assets,
                                             std::shared_ptr<GameSession> session,
                                             const LevelData* level) {
    GameScenes scenes;
    try {
        // Read before the assets are moved into their shared object: after the move below,
        // `assets` can no longer be used here.
        const int schemes = static_cast<int>(assets.colorSchemeManager->colorSchemes.size());
        scenes.catalogue =
            std::make_shared<const LevelManager>(LoadCatalogue(assets.contentFolder, schemes));
        scenes.assets = std::make_shared<const GameAssets>(std::move(assets));
        session->SetCatalogue(scenes.catalogue);
        RegisterLevelScenes(engine, scenes.assets, *scenes.catalogue);
    } catch (const ContentError& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return std::nullopt;
    }
    const auto& levels = scenes.catalogue->levels;
    // Until the home screen exists, "home" is the first level not yet solved: leaving a
    // level goes on with the game.
    engine.RegisterScene(
        SceneManager::kLevelSelectBuildIndex, "home",
        [assets = scenes.assets, catalogue = scenes.catalogue, session](engine::Scene& scene) {
            // The save is looked at when the scene opens, not when it is registered, so a level
            // solved in between is passed over. With all levels solved it starts again from the
            // first.
            const SaveGameFile& save = session->SaveGame();
            const auto& all = catalogue->levels;
            const auto open = std::find_if(all.begin(), all.end(), [&](const SceneReference& l) {
                return !save.IsLevelCompleted(l);
            });
            if (all.empty())
                return;
            const SceneReference& next = open != all.end() ? *open : all.front();
            const int schemes = static_cast<int>(assets->colorSchemeManager->colorSchemes.size());
            try {
                LevelData data = LoadLevelFile(
                    assets->contentFolder / "levels" / (next.levelName + ".toml"), schemes);
                data.reference = next;
                BuildLevelScene(scene, data, *assets);
            } catch (const ContentError& e) {
                engine::log::Error("cannot open {}: {}", next.levelName, e.what());
            }
        });
    if (level) {
        const auto listed =
            std::find_if(levels.begin(), levels.end(),
                         [&](const SceneReference& l) { return l.guid == level->reference.guid; });
        // A level that shares its guid with a catalogue entry starts in the scene registered for
        // that entry.
        if (listed != levels.end()) {
            scenes.startBuildIndex = listed->levelSceneBuildIndex;
        } else {
            // A level from outside the catalogue takes the number after the catalogue's: with 40
            // levels that is kFirstLevelBuildIndex + 40.
            scenes.startBuildIndex = kFirstLevelBuildIndex + static_cast<int>(levels.size());
            // A copy, since `level` belongs to the caller and the scene may be built after it has
            // gone.
            auto own = std::make_shared<LevelData>(*level);
            own->reference.levelSceneBuildIndex = scenes.startBuildIndex;
            engine.RegisterScene(scenes.startBuildIndex, own->reference.levelName,
                                 [assets = scenes.assets, own](engine::Scene& scene) {
                                     BuildLevelScene(scene, *own, *assets);
                                 });
        }
        return scenes;
    }
    const SaveGameFile& save = session->SaveGame();
    const auto open = std::find_if(levels.begin(), levels.end(), [&](const SceneReference& l) {
        return !save.IsLevelCompleted(l);
    });
    // An empty catalogue has no front() to ask, hence the constant.
    scenes.startBuildIndex = open != levels.end() ? open->levelSceneBuildIndex
                             : levels.empty()     ? kFirstLevelBuildIndex
                                                  : levels.front().levelSceneBuildIndex;
    return scenes;
}

}  // namespace glissade
