#include "content/SceneRegistry.h"

#include "content/LevelFile.h"
#include "content/LevelSceneBuilder.h"
#include "testing/LevelPlayerFuzz.h"
#include "testing/LevelPlayerRecorded.h"
#include "testing/LevelRecorder.h"

namespace glissade {

void RegisterLevelScenes(engine::Engine& engine, std::shared_ptr<const GameAssets> assets,
                         const LevelManager& catalogue) {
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
            [assets, level](engine::Scene& scene) { BuildLevelScene(scene, *level, *assets); });
    }
}

void RegisterTestScene(engine::Engine& engine, std::shared_ptr<const LevelManager> catalogue,
                       std::shared_ptr<LevelRecorder> recorder) {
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
