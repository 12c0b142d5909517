#pragma once

#include "engine/core/Component.h"

namespace glissade {

// Gives every painted tile of the tilemap on this entity its own solid unit collider, so
// that moving blocks stop against walls. The colliders are static children of the
// tilemap's entity named "Tile Collider x, y".
class TilemapCollider : public engine::ComponentBase<TilemapCollider> {
  public:
    void OnCreate() override;
};

}  // namespace glissade
