/*
 * Puts a level from outside the catalogue into the real level scene without the catalogue's
 * session. RegisterOwnLevel stores a builder with the engine; when it runs, it builds the scene,
 * sets the caption and the target of the way out, and subscribes to the completion event.
 * RegisterMyLevel supplies a callback that records each solve under the level's guid, and
 * PlayOwnLevel registers the level and then loads it.
 */
#include "content/OwnLevelScene.h"

#include <string>
#include <utility>

#include "content/LevelSceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/ui/UIText.h"
#include "flow/BuildIndex.h"
#include "flow/LevelCompletionDialog.h"
#include "flow/SceneManager.h"
#include "progress/GameSession.h"
#include "progress/MyLevelResults.h"

namespace glissade {

void RegisterOwnLevel(engine::Engine& engine, const GameAssets& assets,
                      std::shared_ptr<LevelData> level, int buildIndex, int leaveTo,
                      std::string leaveCaption, std::function<void(int moves)> solved) {
    // This changes the caller's own object, since the level is shared. It must come before the
    // builder takes the level as const.
    level->reference.levelSceneBuildIndex = buildIndex;
    // The session and the report sender are cleared in a copy, so the caller's assets keep theirs.
    // The builder shares ownership of the copy and can run after this call has returned.
    auto played = std::make_shared<GameAssets>(assets);
    played->session = nullptr;
    played->reportSender = nullptr;
    // Taken out first, because the level is moved into the builder in the same call that hands
    // over the name.
    std::string name = level->reference.levelName;
    engine.RegisterScene(
        buildIndex, std::move(name),
        [level = std::shared_ptr<const LevelData>(std::move(level)), played, leaveTo,
         leaveCaption = std::move(leaveCaption), solved = std::move(solved)](engine::Scene& scene) {
            BuildLevelScene(scene, level, *played);
            // The completion dialog's way out (hidden until the level is solved).
            if (auto* dialog = scene.FindObjectOfType<LevelCompletionDialog>(true))
                if (engine::Entity* way = dialog->GetEntity().FindChild("Menu Button"))
                    if (engine::Entity* caption = way->FindChild("Caption"))
                        if (auto* words = caption->GetComponent<engine::UIText>())
                            words->text = leaveCaption;
            SceneManager* manager = scene.FindObjectOfType<SceneManager>();
            // Without a manager there is no way out to set and no event to hear, so the scene
            // stays as built.
            if (!manager)
                return;
            manager->leaveBuildIndex = leaveTo;
            // The handler holds a handle rather than the raw pointer, and asks it again at each
            // event. An empty callback is tested for too, as calling one would throw.
            manager->CompletionShown.Subscribe([solved, m = engine::HandleTo(manager)](bool) {
                if (const SceneManager* live = m.Get(); live && solved)
                    solved(live->CompletionMoveCount());
            });
        });
}

void RegisterMyLevel(engine::Engine& engine, const GameAssets& assets, LevelData level,
                     int leaveTo) {
    // Taken from the original assets, since RegisterOwnLevel clears the session in its copy. The
    // guid is likewise copied before the level is moved away.
    std::shared_ptr<GameSession> session = assets.session;
    const std::string guid = level.reference.guid;
    RegisterOwnLevel(engine, assets, std::make_shared<LevelData>(std::move(level)),
                     kOwnLevelBuildIndex, leaveTo, "My levels", [session, guid](int moves) {
                         if (!session)
                             return;
                         // A result that cannot be saved is logged, so the exception does not
                         // escape into the event that reported the solve.
                         try {
                             session->MyResults().RecordCompletion(guid, moves);
                         } catch (const std::exception& e) {
                             engine::log::Error("the result could not be saved: {}", e.what());
                         }
                     });
}

void PlayOwnLevel(engine::Engine& engine, const GameAssets& assets, LevelData level, int leaveTo) {
    // Registration comes first, so that the build index stands for this level when the load is
    // asked for.
    RegisterMyLevel(engine, assets, std::move(level), leaveTo);
    engine.LoadScene(kOwnLevelBuildIndex);
}

}  // namespace glissade
