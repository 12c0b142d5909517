/*
 * Pins down the geometry behind grid lookups: when two positions share a square, whether a moving
 * block's line crosses a pad, what occupies a square, and how world positions map to tilemap
 * cells. The first three work on plain vectors or a small text level, while the tilemap tests
 * build their own layer with an offset, so that a lookup ignoring the layer's position would fail.
 */
#include <gtest/gtest.h>

#include "core/GridHelper.h"
#include "core/TilemapCollider.h"
#include "core/TilemapHelper.h"
#include "engine/physics/Collider.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

TEST(GridQueries, OnSameSquareMeansWithinAQuarterOnBothAxes) {
    struct Case {
        engine::Vec3 a, b;
        bool same;
    };
    // The limit itself is outside: a gap of 0.24 passes and 0.25 fails. Both 1.25 and 0.75 are
    // exact in binary, so these cases hit the boundary without rounding error.
    for (const Case& c : {Case{{1, 1}, {1.24f, 1.24f}, true}, Case{{1, 1}, {1.25f, 1}, false},
                          Case{{1, 1}, {1, 0.75f}, false}, Case{{-2, 3}, {-2.2f, 3.1f}, true}}) {
        EXPECT_EQ(GridHelper::OnSameSquare(c.a, c.b), c.same) << c.b.x << "," << c.b.y;
    }
}

TEST(GridQueries, WillPassThroughCentre) {
    LevelHarness level(LevelText("#####\n#a..#\n#####\n"));
    Block& block = level.RequireBlockAt(1, 1);
    engine::Entity& pad = level.Scene().CreateEntity("pad");
    struct Case {
        engine::Vec3 block;
        engine::Vec2 direction;
        engine::Vec3 pad;
        bool crosses;
    };
    // A row or column may be missed by 0.05 but not by 0.6. For a diagonal move only equal x and y
    // distances matter, not the heading: from (1, 1) to (3, 3) both are 2, so even a move towards
    // (-1, 1) counts.
    const Case cases[] = {
        {{2, 0.05f}, {0, 1}, {2, 3}, true},     // in the pad's column, moving up
        {{2, 0.05f}, {1, 0}, {5, 0}, true},     // in the pad's row (0.05 off), moving right
        {{0.5f, 0.6f}, {1, 0}, {3, 0}, false},  // 0.6 off the row
        {{1, 1}, {1, 1}, {3, 3}, true},         // on the diagonal, moving diagonally
        {{1, 1}, {1, 0}, {3, 3}, false},        // on the diagonal, moving straight
        {{1, 1}, {-1, 1}, {3, 3}, true},        // the other diagonal still counts
    };
    for (const Case& c : cases) {
        // The move supplies the direction, and the position is set afterwards so that the case's
        // coordinates are the ones tested, whatever square the block started from.
        block.StartMove({c.direction.x, c.direction.y, 0});
        block.GetEntity().SetPosition(c.block);
        pad.SetPosition(c.pad);
        EXPECT_EQ(GridHelper::WillPassThroughCentre(block, pad), c.crosses)
            << c.block.x << "," << c.block.y << " -> " << c.pad.x << "," << c.pad.y;
    }
}

TEST(GridQueries, OccupiedSeesWallsAndBlocks) {
    LevelHarness level(LevelText("#####\n#a..#\n#####\n"));
    engine::Scene& scene = level.Scene();
    EXPECT_TRUE(GridHelper::Occupied(scene, level.level.CentreOf({0, 1})));   // wall
    EXPECT_TRUE(GridHelper::Occupied(scene, level.level.CentreOf({1, 1})));   // block
    EXPECT_FALSE(GridHelper::Occupied(scene, level.level.CentreOf({2, 1})));  // floor
    EXPECT_EQ(GridHelper::OccupiedBy<Block>(scene, level.level.CentreOf({1, 1})),
              level.BlockAt(1, 1));
}

TEST(GridQueries, TilePositionRoundsHalvesToEven) {
    engine::Engine engine;
    engine::Entity& layer = engine.CurrentScene().CreateEntity("Circuit");
    layer.SetPosition({1, -1, 0});
    auto& tiles = layer.AddComponent<engine::Tilemap>();
    tiles.SetTile({2, 0}, true);
    // 4 - 1 - 0.5 = 2.5 -> 2; -1 + 0.5 ... y: -0.5 - (-1) - 0.5 = 0
    EXPECT_EQ(TilemapHelper::TilePosition(tiles, {4, -0.5f, 0}), (engine::Cell{2, 0}));
    // 5 - 1 - 0.5 = 3.5 goes up to 4, while 2.5 above went down to 2. Rounding halves upwards
    // would have given 3 there.
    EXPECT_EQ(TilemapHelper::TilePosition(tiles, {5, -0.5f, 0}), (engine::Cell{4, 0}));
    // The same 2.5 picks the painted cell 2; cell 3 is empty, so another rounding rule would
    // report the spot as free.
    EXPECT_TRUE(TilemapHelper::TilemapOccupied(tiles, {4, -0.5f, 0}));
    EXPECT_EQ(TilemapHelper::GetTilemapNamed(engine.CurrentScene(), "Circuit"), &tiles);
    EXPECT_EQ(TilemapHelper::GetTilemapNamed(engine.CurrentScene(), "circuit"), nullptr);
}

TEST(GridQueries, TilemapColliderGivesEachPaintedTileItsOwnCollider) {
    engine::Engine engine;
    engine::Scene& scene = engine.CurrentScene();
    engine::Entity& layer = scene.Instantiate(
        [](engine::Entity& root) {
            auto& tiles = root.AddComponent<engine::Tilemap>();
            // Only even columns 0 to 8 are painted, in four rows, which makes 20 tiles with gaps
            // between them. A collider for an unpainted cell would show up in the count.
            for (int x = 0; x < 5; ++x) {
                for (int y = 0; y < 4; ++y)
                    tiles.SetTile({x * 2, y}, true);
            }
            root.AddComponent<TilemapCollider>();
        },
        "Wall", nullptr, {10, 20, 0});
    ASSERT_EQ(layer.Children().size(), 20u);
    const engine::Entity* tile = layer.FindChild("Tile Collider 8, 3");
    ASSERT_NE(tile, nullptr);
    // The collider sits at the tile's centre, half a unit in from the cell's corner, on top of the
    // layer's own offset: (18.5, 23.5).
    EXPECT_EQ(tile->Position(), (engine::Vec3{10 + 0.5f + 8, 20 + 0.5f + 3, 0}));
    EXPECT_NE(tile->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(tile->GetComponent<engine::BoxCollider>()->Size(), (engine::Vec2{1, 1}));
    EXPECT_EQ(layer.FindChild("Tile Collider 1, 0"), nullptr);
    EXPECT_EQ(layer.Children().front()->Name(), "Tile Collider 0, 0");  // x first, then y
    EXPECT_EQ(layer.Children()[1]->Name(), "Tile Collider 0, 1");
}

}  // namespace
}  // namespace glissade::testing
