/*
 * Builds the walls' colliders once, on creation, from the cells painted at that moment; without a
 * tilemap on the entity it does nothing.
 */
#include "core/TilemapCollider.h"

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/tilemap/Tilemap.h"

namespace glissade {

void TilemapCollider::OnCreate() {
    auto* tilemap = GetComponent<engine::Tilemap>();
    if (!tilemap)
        return;
    engine::Entity& layer = GetEntity();
    const engine::Vec3 origin = layer.Position();
    const engine::Vec2 anchor = tilemap->TileAnchor();
    const engine::Vec2 cellSize = tilemap->CellSize();
    engine::Scene& scene = GetScene();
    engine::Scene::Batch batch(scene);
    for (const engine::Cell cell : tilemap->PaintedCells()) {
        engine::Entity& tile =
            scene.CreateEntity(fmt::format("Tile Collider {}, {}", cell.x, cell.y));
        tile.AddComponent<engine::BoxCollider>(engine::Vec2{1, 1});
        // Cell (3, -2) with origin (0, 0), anchor (0.5, 0.5) and cell size 1 lands on (3.5, -1.5),
        // which TilemapHelper::TilePosition turns back into the same cell.
        tile.SetPosition({origin.x + anchor.x + cellSize.x * static_cast<float>(cell.x),
                          origin.y + anchor.y + cellSize.y * static_cast<float>(cell.y), 0});
        tile.SetParent(&layer, true);
    }
}

}  // namespace glissade
