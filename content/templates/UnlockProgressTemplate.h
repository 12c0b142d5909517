#pragma once

#include <memory>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "theme/ColorScheme.h"

namespace glissade {

class GameSession;
class UnlockProgress;

// The two progress lines of the completion dialog, the stage's and the next gadget's, one
// under the other from `top` canvas units below the top of `panel`, `width` wide.
UnlockProgress& AddUnlockProgress(engine::Scene& scene, engine::Entity& panel,
                                  const ColorScheme& scheme, std::shared_ptr<GameSession> session,
                                  float top, float width);

// The height the two lines take.
inline constexpr float kUnlockProgressHeight = 240;

}  // namespace glissade
