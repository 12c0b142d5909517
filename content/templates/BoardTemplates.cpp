#include "content/templates/BoardTemplates.h"

#include "core/TilemapCollider.h"
#include "engine/render/TilemapRenderer.h"

namespace glissade {

namespace {

engine::Tilemap& Layer(engine::Entity& root, const std::vector<engine::Cell>& cells,
                       engine::Color tint) {
    auto& tilemap = root.AddComponent<engine::Tilemap>();
    for (const engine::Cell cell : cells)
        tilemap.SetTile(cell, true);
    tilemap.SetTint(tint);
    return tilemap;
}

}  // namespace

engine::Template WallTemplate(std::vector<engine::Cell> cells, const ColorScheme& scheme) {
    return [cells = std::move(cells), tint = scheme.wall](engine::Entity& root) {
        Layer(root, cells, tint);
        root.AddComponent<engine::TilemapRenderer>("wall", 2);
        root.AddComponent<TilemapCollider>();
    };
}

engine::Template FloorTemplate(std::vector<engine::Cell> cells, const ColorScheme& scheme) {
    return [cells = std::move(cells), tint = scheme.floor](engine::Entity& root) {
        root.SetTag("Floor Area");
        Layer(root, cells, tint);
        root.AddComponent<engine::TilemapRenderer>("floor", 0);
    };
}

}  // namespace glissade
