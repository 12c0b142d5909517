#pragma once

#include <vector>

#include "content/LevelFile.h"
#include "core/Block.h"
#include "core/model/Board.h"
#include "core/model/BoardSnapshot.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

namespace glissade {

class BotManager;
class ItemMoveManager;

// The state of a level scene as the board model writes it: every block with its square,
// rotation, count, directions and gadget marks, the bots in their order, the
// painted squares, every pad's state, the move count and whether the level is complete.
// Read from the scene's components, between turns.
model::BoardSnapshot SnapshotOfScene(const engine::Scene& scene, const LevelData& level);

// The scene's position as a model board, with the scene's block behind each of the board's
// blocks. The blocks keep the model's order (the player's, then the bots by their order,
// then copies as they were made), so that the board plays on exactly as the scene would.
struct SceneBoard {
    model::Board board;
    std::vector<engine::Handle<Block>> blocks;  // blocks[i] stands for board.blocks[i]
};

// Reads the position between turns, from the same components as SnapshotOfScene; `layout`
// is the level's board model (BuildBoardModel). Throws std::length_error when the scene
// holds more blocks than a board can.
SceneBoard BoardFromScene(const engine::Scene& scene, const LevelData& level,
                          const model::Layout& layout);

// What a level scene's board is read from, as its builder hands it over: the entity that
// holds the blocks (none: every block in the scene), the bot manager (none in a level
// without bots) and the turn manager.
struct SceneBoardSources {
    const engine::Entity* blocks = nullptr;
    const BotManager* bots = nullptr;
    const ItemMoveManager* moves = nullptr;
};

// The same from the sources given, without looking for them in the scene.
SceneBoard BoardFromScene(const engine::Scene& scene, const LevelData& level,
                          const model::Layout& layout, const SceneBoardSources& sources);

}  // namespace glissade
