#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Cell {
    int x = 0;
    int y = 0;
    friend auto operator<=>(const Cell&, const Cell&) = default;
};

// Cells from (xMin, yMin) up to but not including (xMax, yMax).
struct CellBounds {
    int xMin = 0;
    int yMin = 0;
    int xMax = 0;
    int yMax = 0;
    int Width() const { return xMax - xMin; }
    int Height() const { return yMax - yMin; }
    bool Contains(Cell c) const { return c.x >= xMin && c.x < xMax && c.y >= yMin && c.y < yMax; }
};

// A layer of unit cells laid over the entity's frame. Cell (x, y) spans x to x + 1 and
// y to y + 1 in the entity's frame; a tile is drawn at the cell's anchor point.
class Tilemap : public ComponentBase<Tilemap> {
  public:
    void SetTile(Cell cell, bool present);
    bool HasTile(Cell cell) const { return tiles_.contains(cell); }
    std::size_t TileCount() const { return tiles_.size(); }
    // Painted cells in order of x and, within x, of y.
    std::vector<Cell> PaintedCells() const;
    // The smallest bounds holding every painted cell (empty when there is none).
    CellBounds GetCellBounds() const;
    // Which of a cell's four edge neighbours are painted, as a sum of the bits below
    // (0 to 15): what a joined-up tile, such as a wire, needs to know to reach its
    // neighbours.
    static constexpr int kNeighbourUp = 1;
    static constexpr int kNeighbourLeft = 2;
    static constexpr int kNeighbourDown = 4;
    static constexpr int kNeighbourRight = 8;
    int NeighbourMask(Cell cell) const;

    // Colour of one tile (white unless set); tiles are drawn in it times the tint.
    void SetTileColor(Cell cell, Color color);
    Color TileColor(Cell cell) const;
    Color Tint() const { return tint_; }
    void SetTint(Color tint) {
        tint_ = tint;
        ++version_;
    }

    Vec2 TileAnchor() const { return tileAnchor_; }
    void SetTileAnchor(Vec2 anchor) {
        tileAnchor_ = anchor;
        ++version_;
    }
    Vec2 CellSize() const { return cellSize_; }

    // World position of the anchor point of a cell.
    Vec2 CellToWorld(Cell cell) const;

    // Changes with every edit, so that drawing can cache what it built.
    std::uint64_t Version() const { return version_; }

  private:
    std::map<Cell, Color> tiles_;
    Color tint_ = Color::White();
    Vec2 tileAnchor_{0.5f, 0.5f};
    Vec2 cellSize_{1, 1};
    std::uint64_t version_ = 0;
};

}  // namespace engine
