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

void SceneManager::OnStart() {
    if (auto* moves = GetScene().FindObjectOfType<ItemMoveManager>(); moves && sceneReference) {
        moves->Reset(*sceneReference);
    }
}

void SceneManager::LevelCompleted(bool completed) {
    auto* moves = GetScene().FindObjectOfType<ItemMoveManager>();
    const int count = moves ? moves->MoveCount() : 0;
    engine::log::Info("level {} {} after {} move{}",
                      sceneReference ? sceneReference->levelName : "?",
                      completed ? "completed" : "left", count, count == 1 ? "" : "s");
}

const ColorScheme* LevelColorScheme(const engine::Scene& scene) {
    const auto* controller = scene.FindObjectOfType<SceneManager>();
    return controller ? &controller->ColorScheme() : nullptr;
}

}  // namespace glissade
