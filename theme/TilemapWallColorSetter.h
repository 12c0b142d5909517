#pragma once

#include "engine/core/Component.h"

namespace glissade {

// Tints the tilemap on its entity in the scheme's wall colour, once, at creation.
class TilemapWallColorSetter : public engine::ComponentBase<TilemapWallColorSetter> {
  public:
    void OnCreate() override;
};

}  // namespace glissade
