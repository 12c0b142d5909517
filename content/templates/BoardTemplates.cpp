/*
 * Makes the recipes for the two tile layers of a board. Each takes over a list of cells and, when
 * run, has Layer fill a tilemap before adding the renderer and colour setter; walls also get a
 * collider. The wall layer draws at order 2, above the floor's 0.
 */
#include "content/templates/BoardTemplates.h"

#include "core/TilemapCollider.h"
#include "engine/render/TilemapRenderer.h"
#include "theme/FloorAreaCamera.h"
#include "theme/FloorColorSetter.h"
#include "theme/TilemapWallColorSetter.h"

namespace glissade {

namespace {

// Untinted: the layer's colour setter tints it from the scene's scheme at creation.
engine::Tilemap& Layer(engine::Entity& root, const std::vector<engine::Cell>& cells) {
    auto& tilemap = root.AddComponent<engine::Tilemap>();
    // A repeated cell just sets its tile again, and an empty list leaves the map without tiles.
    for (const engine::Cell cell : cells)
        tilemap.SetTile(cell, true);
    return tilemap;
}

}  // namespace

engine::Template WallTemplate(std::vector<engine::Cell> cells) {
    return [cells = std::move(cells)](engine::Entity& root) {
        Layer(root, cells);
        root.AddComponent<engine::TilemapRenderer>("wall", 2);
        root.AddComponent<TilemapWallColorSetter>();
        root.AddComponent<TilemapCollider>();
    };
}

engine::Template FloorTemplate(std::vector<engine::Cell> cells) {
    return [cells = std::move(cells)](engine::Entity& root) {
        root.SetTag(FloorAreaCamera::floorAreaTag);
        Layer(root, cells);
        root.AddComponent<engine::TilemapRenderer>("floor", 0);
        root.AddComponent<FloorColorSetter>();
    };
}

}  // namespace glissade
