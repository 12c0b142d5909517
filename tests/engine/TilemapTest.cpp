/*
 * Checks which edge neighbours a tilemap reports as a bit mask, and how a renderer turns a mask
 * into a picture name. The two halves are independent: the masks come from a tilemap in a scene,
 * while the renderers stand alone and are handed a mask directly.
 */
#include "engine/tilemap/Tilemap.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/TilemapRenderer.h"

namespace engine {
namespace {

TEST(Tilemap, NeighbourMaskNamesThePaintedEdgeNeighboursOnly) {
    Engine engine;
    Scene& scene = engine.CurrentScene();
    auto& tilemap = scene.CreateEntity("Circuit").AddComponent<Tilemap>();
    // A plus sign round (1, 1), and (3, 3) touching it only at a corner of (2, 2).
    for (const Cell cell : {Cell{1, 1}, Cell{1, 2}, Cell{0, 1}, Cell{1, 0}, Cell{2, 1}, Cell{3, 3}})
        tilemap.SetTile(cell, true);
    // Painted and then cleared, (2, 2) must count as empty again; otherwise (2, 1) would also
    // report Up and (1, 2) would report Right.
    tilemap.SetTile({2, 2}, true);
    tilemap.SetTile({2, 2}, false);
    struct Case {
        Cell cell;
        int mask;
    };
    const Case cases[] = {
        {{1, 1},
         Tilemap::kNeighbourUp | Tilemap::kNeighbourLeft | Tilemap::kNeighbourDown |
             Tilemap::kNeighbourRight},
        {{1, 2}, Tilemap::kNeighbourDown},
        {{0, 1}, Tilemap::kNeighbourRight},
        {{1, 0}, Tilemap::kNeighbourUp},
        {{2, 1}, Tilemap::kNeighbourLeft},
        {{3, 3}, 0},  // diagonal neighbours do not count
        {{2, 2}, Tilemap::kNeighbourLeft | Tilemap::kNeighbourDown},  // unpainted cells too
    };
    for (const Case& c : cases)
        EXPECT_EQ(tilemap.NeighbourMask(c.cell), c.mask) << c.cell.x << "," << c.cell.y;

    TilemapRenderer plain("wall", 0);
    EXPECT_EQ(plain.PictureFor(5), "wall");
    TilemapRenderer joined("wire", 0);
    joined.joinNeighbours = true;
    EXPECT_EQ(joined.PictureFor(5), "wire-5");
    // A mask of 0 keeps its suffix, so a joined tile with no neighbours has a picture name of its
    // own.
    EXPECT_EQ(joined.PictureFor(0), "wire-0");
}

}  // namespace
}  // namespace engine
