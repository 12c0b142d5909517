/*
 * Registers scene builders with the engine, one for each level of the catalogue and one for the
 * testers. The level files are read at registration, while the scenes are built later, when the
 * engine runs a builder. The builders share ownership of what they use, so they do not depend on
 * the caller keeping it.
 */
#include "content/SceneRegistry.h"

#include "content/LevelFile.h"
#include "content/LevelSceneBuilder.h"
#include "recording/LevelRecorder.h"
#include "testing/LevelPlayerFuzz.h"
#include "testing/LevelPlayerRecorded.h"

namespace glissade {

std::vector<std::shared_ptr<const LevelData>> RegisterLevelScenes(
    engine::Engine& engine, std::shared_ptr<const GameAssets> assets,
    const LevelManager& catalogue) {
    std::vector<std::shared_ptr<const LevelData>> levels;
    // The level files are checked against the number of colour schemes, so the assets must have
    // their schemes loaded before this call.
    const int schemeCount = static_cast<int>(assets->colorSchemeManager->colorSchemes.size());
    for (const SceneReference& reference : catalogue.levels) {
        // Read once here, so that a load during play never meets a broken file.
        LevelData data = LoadLevelFile(
            assets->contentFolder / "levels" / (reference.levelName + ".toml"), schemeCount);
        // The scene knows itself as the catalogue does: its build index and preview.
        data.reference = reference;
        auto level = std::make_shared<const LevelData>(std::move(data));
        engine.RegisterScene(
            reference.levelSceneBuildIndex, reference.levelName,
            [assets, level](engine::Scene& scene) { BuildLevelScene(scene, level, *assets); });
        // The builder holds its own shared pointer by now, so the local one can be moved. The list
        // and the builder then share one level.
        levels.push_back(std::move(level));
    }
    return levels;
}

void RegisterTestScene(engine::Engine& engine, std::shared_ptr<const LevelManager> catalogue,
                       std::shared_ptr<LevelRecorder> recorder) {
    // Both pointers are captured by value, so they are still there each time the scene is built.
    engine.RegisterScene(kTestSceneBuildIndex, "Test", [catalogue, recorder](engine::Scene& scene) {
        engine::Scene::Batch batch(scene);
        engine::Entity& player = scene.CreateEntity(kLevelPlayerEntityName);
        player.SetSurvivesSceneLoad(true);
        auto& recorded = player.AddComponent<LevelPlayerRecorded>();
        recorded.LevelManager = catalogue;
        auto& fuzz = player.AddComponent<LevelPlayerFuzz>();
        fuzz.LevelManager = catalogue;
        fuzz.LevelRecorder = recorder;
    });
}

}  // namespace glissade
