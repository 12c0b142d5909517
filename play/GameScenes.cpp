/*
 * Loads the catalogue, registers the level, menu and generated scenes with the engine and picks
 * the build index to open first. The assets are completed while they are still this function's own
 * copy, then put behind a shared const pointer that the scenes use. A content error while the
 * catalogue and its levels are loaded is printed and ends in an empty result, before any menu is
 * registered.
 */
#include "play/GameScenes.h"

#include <fmt/format.h>

#include <algorithm>

#include "content/Catalogue.h"
#include "content/ContentError.h"
#include "content/GeneratedLevels.h"
#include "content/GeneratedScenes.h"
#include "content/LevelSceneBuilder.h"
#include "content/SceneRegistry.h"
#include "content/screens/MenuScenes.h"
#include "menus/MainMenu.h"
#include "play/LevelLoading.h"
#include "play/ModelAgreement.h"
#include "progress/GameSession.h"

namespace glissade {

std::optional<GameScenes> RegisterGameScenes(engine::Engine& engine, GameAssets assets,
                                             std::shared_ptr<GameSession> session,
                                             const LevelData* level) {
    GameScenes scenes;
    // An empty string means that the check agreed with the solution. The assets come in as an
    // argument at each call, so the function holds no reference to the ones moved away below.
    assets.checkSolution = [](const GameAssets& with, const LevelData& board,
                              const std::vector<model::Move>& solution) {
        const ModelAgreement agreement = CheckModelAgreement(with, board, solution);
        return agreement.agreed ? std::string() : agreement.sentence;
    };
    try {
        const int schemes = static_cast<int>(assets.colorSchemeManager->colorSchemes.size());
        scenes.catalogue =
            std::make_shared<const LevelManager>(LoadCatalogue(assets.contentFolder, schemes));
        session->SetCatalogue(scenes.catalogue);
        assets.generatedLevels = std::make_shared<GeneratedLevels>(session, schemes);
        // Whatever the scenes need in the assets must be set before this line: the move gives
        // `assets` away, and from here on they are const.
        scenes.assets = std::make_shared<const GameAssets>(std::move(assets));
        scenes.levels = RegisterLevelScenes(engine, scenes.assets, *scenes.catalogue);
    } catch (const ContentError& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return std::nullopt;
    }
    const auto& levels = scenes.catalogue->levels;
    RegisterMenuScenes(engine, scenes.assets);
    RegisterGeneratedScenes(engine, scenes.assets);
    if (level) {
        // The match is by guid, not by name or path, so a file with a catalogue level's guid opens
        // the catalogue's scene.
        const auto listed =
            std::find_if(levels.begin(), levels.end(),
                         [&](const SceneReference& l) { return l.guid == level->reference.guid; });
        if (listed != levels.end()) {
            scenes.startBuildIndex = listed->levelSceneBuildIndex;
        } else {
            // The first index after the catalogue's: with 40 levels listed, this one lies 40 past
            // the first.
            scenes.startBuildIndex = kFirstLevelBuildIndex + static_cast<int>(levels.size());
            // The builder can run again on a restart, after the caller's level is gone, so it
            // shares ownership of a copy.
            auto own = std::make_shared<LevelData>(*level);
            own->reference.levelSceneBuildIndex = scenes.startBuildIndex;
            engine.RegisterScene(scenes.startBuildIndex, own->reference.levelName,
                                 [assets = scenes.assets, own](engine::Scene& scene) {
                                     BuildLevelScene(scene, own, *assets);
                                 });
        }
        return scenes;
    }
    scenes.startBuildIndex = kHomeBuildIndex;
    return scenes;
}

}  // namespace glissade
