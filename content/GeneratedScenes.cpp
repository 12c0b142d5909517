/*
 * Ties the daily puzzle and the endless run to the engine as scenes. Registration only stores two
 * callbacks; each fetches its level from the shared GeneratedLevels when its scene loads, so a
 * level made after registration is still found. Both then go through BuildGenerated, which lays
 * out the level, hands the play to the scene's SceneManager and adds a pump that keeps level
 * making going.
 */
#include "content/GeneratedScenes.h"

#include "content/DailyPlay.h"
#include "content/EndlessPlay.h"
#include "content/GeneratedLevels.h"
#include "content/GenerationPump.h"
#include "content/LevelSceneBuilder.h"
#include "engine/core/Log.h"
#include "flow/BuildIndex.h"
#include "flow/SceneManager.h"

namespace glissade {

namespace {

void BuildGenerated(engine::Scene& scene, const std::shared_ptr<const LevelData>& level,
                    const GameAssets& assets, std::shared_ptr<IGeneratedPlay> play) {
    BuildLevelScene(scene, level, assets);
    // With no SceneManager in the scene the level is still built, but the play is dropped.
    if (auto* controller = scene.FindObjectOfType<SceneManager>())
        controller->generatedPlay = std::move(play);
    scene.CreateEntity("Level Making").AddComponent<GenerationPump>().levels =
        assets.generatedLevels;
}

}  // namespace

void RegisterGeneratedScenes(engine::Engine& engine, std::shared_ptr<const GameAssets> assets) {
    if (!assets->generatedLevels)
        return;
    // The callback holds its own share of the assets, so they outlive this call.
    engine.RegisterScene(kDailyBuildIndex, "daily", [assets](engine::Scene& scene) {
        const std::shared_ptr<GeneratedLevels>& levels = assets->generatedLevels;
        const std::shared_ptr<const LevelData> level = levels->DailyLevel();
        // The day is dereferenced below, so a level without one is turned away too.
        if (!level || !levels->DailyDay()) {
            engine::log::Error("the daily puzzle was opened before it was made");
            return;
        }
        BuildGenerated(
            scene, level, *assets,
            std::make_shared<DailyPlay>(assets->session, *levels->DailyDay(), level->par));
    });
    engine.RegisterScene(kEndlessBuildIndex, "endless", [assets](engine::Scene& scene) {
        const std::shared_ptr<GeneratedLevels>& levels = assets->generatedLevels;
        const std::shared_ptr<const LevelData> level = levels->EndlessLevel();
        if (!level) {
            engine::log::Error("the endless run was opened before its level was made");
            return;
        }
        BuildGenerated(scene, level, *assets,
                       std::make_shared<EndlessPlay>(assets->session, levels));
    });
}

}  // namespace glissade
