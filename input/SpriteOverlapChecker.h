#pragma once

#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"
#include "input/OverlapChecker.h"

namespace glissade {

// A press lands on the block when it falls inside the box the sprite covers on screen.
class SpriteOverlapChecker : public engine::ComponentBase<SpriteOverlapChecker, OverlapChecker> {
  public:
    engine::Handle<engine::SpriteRenderer> sprite;

    bool Contains(engine::Vec3 worldPosition) const override;
    void RemapReferences(engine::ReferenceRemap& remap) override;
};

}  // namespace glissade
