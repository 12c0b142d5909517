#include "flow/SceneManager.h"

#include "core/ItemMoveManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace glissade {

const ColorScheme& SceneManager::ColorScheme() const {
    if (!colorSchemeManager || !sceneReference) {
        throw std::out_of_range("level controller has no colour schemes or no level");
    }
    return colorSchemeManager->colorSchemes.at(
        static_cast<std::size_t>(sceneReference->colorSchemeIndex));
}

void SceneManager::OnCreate() {
    moves_ = engine::HandleTo(GetScene().FindObjectOfType<ItemMoveManager>());
    if (auto* moves = moves_.Get())
        completedToken_ = moves->LevelCompleted.Subscribe([this] { LevelCompleted(true); });
}

void SceneManager::OnStart() {
    if (auto* moves = moves_.Get(); moves && sceneReference)
        moves->Reset(*sceneReference);
}

void SceneManager::OnDestroy() {
    if (auto* moves = moves_.Get())
        moves->LevelCompleted.Unsubscribe(completedToken_);
}

void SceneManager::LevelCompleted(bool completed) {
    const ItemMoveManager* moves = moves_.Get();
    const int count = moves ? moves->MoveCount() : 0;
    engine::log::Info("level {} {} after {} move{}",
                      sceneReference ? sceneReference->levelName : "?",
                      completed ? "completed" : "left", count, count == 1 ? "" : "s");
}

}  // namespace glissade
