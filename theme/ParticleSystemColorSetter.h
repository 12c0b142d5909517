#pragma once

#include "engine/core/Component.h"

namespace glissade {

// Colours the particle effect on its entity, once, at creation (before it sends out its
// particles): each particle starts in a random colour between the interface's highlight
// and the blocks' colour, and its trail takes a colour from the same range.
class ParticleSystemColorSetter : public engine::ComponentBase<ParticleSystemColorSetter> {
  public:
    void OnCreate() override;
};

}  // namespace glissade
