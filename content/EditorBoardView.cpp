/*
 * Builds a still picture of a level as one tree of entities. The layers go in from the bottom up:
 * backdrop, floor, walls, circuit, pads, blocks and last the marks. Pads are linked to their
 * partners only once all are built, since a link needs both entities.
 */
#include "content/EditorBoardView.h"

#include <optional>
#include <utility>

#include "content/GadgetScenes.h"
#include "content/pictures/PadPictures.h"
#include "content/templates/BlockTemplate.h"
#include "content/templates/BoardTemplates.h"
#include "content/templates/PadTemplates.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "gadgets/FloorPair.h"
#include "input/CrossPlatformTouch.h"
#include "theme/FloorAreaCamera.h"

namespace glissade {

namespace {

// Above the blocks: the selection ring and the fault marks.
constexpr int kMarkOrder = 60;

std::vector<engine::Cell> CellsOf(const LevelData& level, const std::vector<Square>& squares) {
    std::vector<engine::Cell> cells;
    cells.reserve(squares.size());
    for (const Square& s : squares)
        cells.push_back(level.CellOf(s));
    return cells;
}

}  // namespace

// Each call creates a fresh board and leaves any earlier one in the scene, so a redraw has to
// remove the old one itself.
engine::Entity& BuildEditorBoard(engine::Scene& scene, const LevelData& level,
                                 const ColorScheme& scheme, const GameAssets& assets,
                                 std::optional<Square> selected,
                                 const std::vector<Square>& faults) {
    engine::Scene::Batch batch(scene);
    engine::Entity& board = scene.CreateEntity("Board");

    // Every square of the board, faintly, so that the squares outside it can be drawn on.
    engine::Entity& backdrop = scene.CreateEntity("Backdrop", &board);
    backdrop.SetTag(FloorAreaCamera::floorAreaTag);
    auto& all = backdrop.AddComponent<engine::Tilemap>();
    for (int row = 0; row < level.height; ++row) {
        for (int column = 0; column < level.width; ++column)
            all.SetTile(level.CellOf({column, row}), true);
    }
    backdrop.AddComponent<engine::TilemapRenderer>(kFloorPicture, -1);
    engine::Color tint = engine::Lerp(scheme.floor, scheme.wall, 0.25f);
    tint.a = 0.35f;
    all.SetTint(tint);

    // Floor is laid under the walls as well, so the wall squares go into both entities.
    std::vector<Square> under = level.floor;
    under.insert(under.end(), level.walls.begin(), level.walls.end());
    engine::Entity& floor =
        scene.Instantiate(FloorTemplate(CellsOf(level, under)), "Floor", &board);
    floor.SetTag("");
    scene.Instantiate(WallTemplate(CellsOf(level, level.walls)), "Wall", &board);
    scene.Instantiate(WallReliefTemplate(CellsOf(level, level.walls), scheme), "Wall Relief",
                      &board);
    if (level.hasCircuit)
        scene.Instantiate(CircuitTemplate(CellsOf(level, level.circuit), scheme), "Circuit",
                          &board);

    engine::Entity& pads = scene.CreateEntity("Pads", &board);
    // One maker serves all the pads, because it keeps a template per kind for reuse. Its Finish is
    // not called here, so what that adds to a level, such as the final piece's cut scene, is not
    // built.
    PadMaker padMaker(scheme);
    std::vector<std::pair<FloorPair*, Square>> pairs;
    for (const LevelPadEntry& pad : level.pads) {
        engine::Entity& entity = padMaker.Make(scene, pad, pads, level.CentreOf(pad.square));
        if (auto* pair = entity.GetComponent<FloorPair>())
            pairs.emplace_back(pair, pad.pair);
    }
    // A second pass, because a partner may come later in the list. If the pad on (2, 3) names (5,
    // 1) and the pad there names (2, 3), each gets a handle to the other. A pad whose named square
    // holds no paired pad keeps its PairedObject as built.
    for (auto& [pad, other] : pairs) {
        for (auto& [candidate, unused] : pairs) {
            if (level.SquareAt(candidate->GetEntity().Position()) == other)
                pad->PairedObject = engine::HandleTo(candidate);
        }
    }

    engine::Entity& blocks = scene.CreateEntity("Blocks", &board);
    // Half a square's shift puts blocks on the centres of their cells: cell (3, 2) comes out at
    // (3.5, 2.5).
    blocks.SetLocalPosition({0.5f, 0.5f, 0});
    for (const LevelBlockEntry& entry : level.BlocksInSceneOrder()) {
        const engine::Cell cell = level.CellOf(entry.square);
        // No pointer: the editor's blocks stand still under the player's taps.
        scene.Instantiate(BlockTemplate(assets, scheme, entry, {}), "Block", &blocks,
                          {static_cast<float>(cell.x), static_cast<float>(cell.y), 0});
    }

    auto mark = [&](Square square, const char* name, const char* picture, engine::Color colour,
                    float size) {
        engine::Entity& entity = scene.CreateEntity(name, &board);
        entity.SetLocalPosition(level.CentreOf(square));
        entity.AddComponent<engine::SpriteRenderer>(picture, colour, kMarkOrder,
                                                    engine::Vec2{size, size});
    };
    for (const Square& fault : faults)
        mark(fault, "Fault", kStopRingPicture, engine::Color{0.9f, 0.1f, 0.1f, 0.9f}, 1.0f);
    // Same picture and order as the fault marks, so size tells them apart on a shared square: at
    // 1.1 against 1.0 this ring reaches 0.05 further on each side.
    if (selected)
        mark(*selected, "Selection", kStopRingPicture, scheme.UIHighlight, 1.1f);
    return board;
}

}  // namespace glissade
