#pragma once

#include "engine/core/Component.h"

namespace glissade {

// The level's win test: at least one target, and every target live and covered.
class Goal : public engine::ComponentBase<Goal> {
  public:
    bool Achieved() const;
};

}  // namespace glissade
