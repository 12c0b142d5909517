/*
 * Finds a layer by name and turns world positions into its cells, so that TilemapOccupied can look
 * up a tile.
 */
#include "core/TilemapHelper.h"

#include "engine/core/Entity.h"

namespace glissade {

engine::Tilemap* TilemapHelper::GetTilemapNamed(const engine::Scene& scene, std::string_view name) {
    engine::Tilemap* found = nullptr;
    scene.VisitEntities([&](engine::Entity& e) {
        if (e.ActiveInHierarchy() && e.Name() == name)
            found = e.GetComponent<engine::Tilemap>();
        // A matching entity without a tilemap leaves this null, so the search goes on.
        return found == nullptr;
    });
    return found;
}

engine::Cell TilemapHelper::TilePosition(const engine::Tilemap& layer, engine::Vec3 position) {
    const engine::Vec3 origin = layer.GetEntity().Position();
    const engine::Vec2 anchor = layer.TileAnchor();
    // With origin 0 and anchor 0.5, x = 3.5 gives cell 3; on the borders, 3.0 gives 2 and 4.0
    // gives 4.
    return {static_cast<int>(engine::RoundHalfEven(position.x - origin.x - anchor.x)),
            static_cast<int>(engine::RoundHalfEven(position.y - origin.y - anchor.y))};
}

bool TilemapHelper::TilemapOccupied(const engine::Tilemap& layer, engine::Vec3 position) {
    return layer.HasTile(TilePosition(layer, position));
}

}  // namespace glissade
