#pragma once

#include "engine/core/Component.h"

namespace glissade {

// Marks an arrow decal drawn on a block for one of its allowed directions.
class DraggableBlockArrow : public engine::ComponentBase<DraggableBlockArrow> {
  public:
    void OnCreate() override;
};

}  // namespace glissade
