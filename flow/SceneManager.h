#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "progress/SceneReference.h"
#include "theme/ColorScheme.h"
#include "theme/ColorSchemeManager.h"

namespace glissade {

// The level scene controller: knows which level the scene is and gives the level's
// colours to everything that shows them. One per level scene.
class SceneManager : public engine::ComponentBase<SceneManager> {
  public:
    std::shared_ptr<const SceneReference> sceneReference;
    std::shared_ptr<const ColorSchemeManager> colorSchemeManager;

    // The level's colours, looked up on every read. Throws std::out_of_range when the
    // level names a scheme the list does not have.
    const glissade::ColorScheme& ColorScheme() const;

    // Starts the level: resets the turn manager.
    void OnStart() override;
    // Called by the turn manager once the goal is reached.
    void LevelCompleted(bool completed);
};

// The colours of the level loaded in `scene`, or none when the scene has no level
// controller (a menu scene, or a bare test scene).
const ColorScheme* LevelColorScheme(const engine::Scene& scene);

}  // namespace glissade
