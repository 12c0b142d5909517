#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace glissade {

class GeneratedLevels;

// Moves the game's level making on once a frame in a scene that waits for it: the home
// screen's tiles, a level of an endless run while the next is made.
class GenerationPump : public engine::ComponentBase<GenerationPump> {
  public:
    std::shared_ptr<GeneratedLevels> levels;

    void OnFrameTick() override;
};

}  // namespace glissade
