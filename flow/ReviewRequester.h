#pragma once

#include "engine/core/Component.h"

namespace glissade {

// Where the game would ask the player, now and then, to review it in a store: told of
// every successful completion. The game asks nobody; the hook stays so that a store build
// has one place to decide it.
class ReviewRequester : public engine::ComponentBase<ReviewRequester> {
  public:
    void LevelCompleted() {}
};

}  // namespace glissade
