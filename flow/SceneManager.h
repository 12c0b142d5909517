#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "progress/SceneReference.h"
#include "theme/ColorScheme.h"
#include "theme/ColorSchemeManager.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

class ItemMoveManager;

// The level scene controller: knows which level the scene is and gives the level's
// colours to everything that shows them. One per level scene.
class SceneManager : public engine::ComponentBase<SceneManager>, public IColorSchemeSource {
  public:
    std::shared_ptr<const SceneReference> sceneReference;
    std::shared_ptr<const ColorSchemeManager> colorSchemeManager;

    // The level's colours, looked up on every read. Throws std::out_of_range when the
    // level names a scheme the list does not have.
    const glissade::ColorScheme& ColorScheme() const override;

    // Listens for the turn manager's completion.
    void OnCreate() override;
    // Starts the level: resets the turn manager.
    void OnStart() override;
    void OnDestroy() override;
    // Called once the goal is reached.
    void LevelCompleted(bool completed);

  private:
    engine::Handle<ItemMoveManager> moves_;
    std::uint64_t completedToken_ = 0;
};

}  // namespace glissade
