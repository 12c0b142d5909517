/*
 * Stores a layer sparsely as a map from cell to colour: a cell is painted exactly when the map has
 * an entry for it. The bounds, neighbour and colour queries read that map, and edits raise the
 * version counter kept beside it.
 */
#include "engine/tilemap/Tilemap.h"

#include <algorithm>

#include "engine/core/Entity.h"

namespace engine {

void Tilemap::SetTile(Cell cell, bool present) {
    if (present) {
        // A cell already painted keeps its colour here, while erasing drops the colour, so a tile
        // removed and painted again starts white.
        tiles_.try_emplace(cell, Color::White());
    } else {
        tiles_.erase(cell);
    }
    ++version_;
}

std::vector<Cell> Tilemap::PaintedCells() const {
    std::vector<Cell> cells;
    cells.reserve(tiles_.size());
    for (const auto& [cell, color] : tiles_)
        cells.push_back(cell);
    return cells;
}

CellBounds Tilemap::GetCellBounds() const {
    if (tiles_.empty())
        return {};
    // Seeded from a real tile, since starting at zero would pull the origin in: a single tile at
    // (3, -2) gives 3, -2, 4, -1.
    CellBounds b{tiles_.begin()->first.x, tiles_.begin()->first.y, tiles_.begin()->first.x + 1,
                 tiles_.begin()->first.y + 1};
    for (const auto& [cell, color] : tiles_) {
        b.xMin = std::min(b.xMin, cell.x);
        b.yMin = std::min(b.yMin, cell.y);
        b.xMax = std::max(b.xMax, cell.x + 1);
        b.yMax = std::max(b.yMax, cell.y + 1);
    }
    return b;
}

// The cell itself is not tested: with tiles above and to the right the result is 1 + 8 = 9.
int Tilemap::NeighbourMask(Cell cell) const {
    int mask = 0;
    if (HasTile({cell.x, cell.y + 1}))
        mask |= kNeighbourUp;
    if (HasTile({cell.x - 1, cell.y}))
        mask |= kNeighbourLeft;
    if (HasTile({cell.x, cell.y - 1}))
        mask |= kNeighbourDown;
    if (HasTile({cell.x + 1, cell.y}))
        mask |= kNeighbourRight;
    return mask;
}

void Tilemap::SetTileColor(Cell cell, Color color) {
    auto it = tiles_.find(cell);
    if (it == tiles_.end())
        return;
    it->second = color;
    ++version_;
}

Color Tilemap::TileColor(Cell cell) const {
    auto it = tiles_.find(cell);
    return it == tiles_.end() ? Color::White() : it->second;
}

Vec2 Tilemap::CellToWorld(Cell cell) const {
    return GetEntity().TransformPoint({(static_cast<float>(cell.x) + tileAnchor_.x) * cellSize_.x,
                                       (static_cast<float>(cell.y) + tileAnchor_.y) * cellSize_.y});
}

}  // namespace engine
