#pragma once

#include "core/IGoal.h"
#include "engine/core/Component.h"

namespace glissade {

// The level's win test: at least one target, and every target live and covered.
class Goal : public engine::ComponentBase<Goal>, public IGoal {
  public:
    bool Achieved() const override;
};

}  // namespace glissade
