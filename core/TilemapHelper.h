#pragma once

#include <string_view>

#include "engine/core/Scene.h"
#include "engine/tilemap/Tilemap.h"

namespace glissade {

// Tile lookups in the named layers of a level ("Wall", "Circuit").
class TilemapHelper {
  public:
    // The first layer on an active entity with exactly this name; none if there is none.
    static engine::Tilemap* GetTilemapNamed(const engine::Scene& scene, std::string_view name);
    // The cell holding a world position: position minus layer origin minus tile anchor,
    // rounded half to even.
    static engine::Cell TilePosition(const engine::Tilemap& layer, engine::Vec3 position);
    static bool TilemapOccupied(const engine::Tilemap& layer, engine::Vec3 position);
};

}  // namespace glissade
