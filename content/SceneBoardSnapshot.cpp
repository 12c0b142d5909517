/*
 * Reads a live level scene into two forms: a BoardSnapshot of sorted lists, and a model Board with
 * a handle to the scene's block behind each of its blocks. Both turn positions into squares
 * through the level and angles into eighths of a turn, leave out blocks and pads marked for
 * destruction, and record trail blocks as painted squares instead of blocks. For the Board, order
 * matters: the blocks are gathered first, then the bots are matched to them by index, and the pads
 * and turn state follow.
 */
#include "content/SceneBoardSnapshot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "content/GadgetScenes.h"
#include "core/Block.h"
#include "core/DragConstrainer.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"
#include "gadgets/Bot.h"
#include "gadgets/BotManager.h"

namespace glissade {

namespace {

int Eighths(float degrees) {
    const long e = std::lround(engine::Degrees0To360(degrees) / 45.0f);
    return static_cast<int>(((e % 8) + 8) % 8);
}

// One bit for each allowed direction, counted in steps of 45 degrees: angles 0 and 180 set bits 0
// and 4, which makes 17. No allowed angles gives 0.
int DirectionMask(const DragConstrainer& constrainer) {
    int mask = 0;
    for (int angle : constrainer.GetAllowedAngles())
        mask |= 1 << (angle / 45);
    return mask;
}

// An empty result means the entity is no pad. Column and row are left for the caller, who knows
// the level.
std::optional<model::SnapshotPad> PadOf(const engine::Entity& entity) {
    const std::optional<ScenePadState> state = PadStateOf(entity);
    if (!state)
        return std::nullopt;
    model::SnapshotPad pad;
    pad.kind = state->kind;
    pad.switchedOn = state->switchedOn;
    pad.pressed = state->pressed;
    pad.lit = state->lit;
    return pad;
}

}  // namespace

model::BoardSnapshot SnapshotOfScene(const engine::Scene& scene, const LevelData& level) {
    model::BoardSnapshot s;
    for (const Block* block : scene.FindObjectsOfType<Block>()) {
        const engine::Entity& entity = block->GetEntity();
        if (entity.IsMarkedForDestruction())
            continue;
        const Square square = level.SquareAt(entity.Position());
        const SceneBlockState state = BlockStateOf(*block);
        if (state.trail) {
            // A trail block stands for a painted square only, so it must not reach the list of
            // blocks.
            s.trails.emplace_back(square.column, square.row);
            continue;
        }
        model::SnapshotBlock b;
        b.column = square.column;
        b.row = square.row;
        b.bot = state.bot;
        b.rotation = Eighths(entity.Rotation());
        // The count and the directions are filled in only where the block has such a rule;
        // otherwise the fields keep their defaults, so "no limit" is not mixed up with a count of
        // 0.
        if (state.limited)
            b.count = state.count;
        if (state.constrainer)
            b.allow = DirectionMask(*state.constrainer);
        b.marks = ModelMarks(state);
        s.blocks.push_back(b);
    }
    // A square painted twice holds two trail blocks; the board counts it once.
    std::sort(s.trails.begin(), s.trails.end());
    // unique drops only equal neighbours, so it depends on the sort: (2,1), (3,4), (2,1) is sorted
    // to (2,1), (2,1), (3,4) and ends as (2,1), (3,4).
    s.trails.erase(std::unique(s.trails.begin(), s.trails.end()), s.trails.end());
    if (const auto* manager = scene.FindObjectOfType<BotManager>()) {
        for (const Bot* bot : manager->Bots()) {
            const Square square = level.SquareAt(bot->GetEntity().Position());
            // The direction goes from degrees to eighths: 270 gives 6, and 360 comes round to 0.
            s.bots.push_back({square.column, square.row, (bot->Direction / 45) % 8});
        }
    }
    scene.VisitEntities([&](engine::Entity& entity) {
        if (entity.IsMarkedForDestruction())
            return true;
        if (auto pad = PadOf(entity)) {
            const Square square = level.SquareAt(entity.Position());
            pad->column = square.column;
            pad->row = square.row;
            s.pads.push_back(*pad);
        }
        return true;
    });
    if (const auto* moves = scene.FindObjectOfType<ItemMoveManager>()) {
        s.moveCount = moves->MoveCount();
        s.complete = moves->IsLevelComplete();
    }
    // Runs last, when the lists are full, since they were gathered in the scene's order.
    model::Sort(s);
    return s;
}

namespace {

model::BlockState StateOf(const Block& block, const model::Layout& layout, const LevelData& level) {
    const engine::Entity& entity = block.GetEntity();
    const SceneBlockState state = BlockStateOf(block);
    model::BlockState b;
    const Square square = level.SquareAt(entity.Position());
    b.square = static_cast<std::uint16_t>(layout.Square(square.column, square.row));
    b.rotation = static_cast<std::uint8_t>(Eighths(entity.Rotation()));
    // A bot carries a heading and a turn, another block its allowed directions. The bot case is
    // tested first, so a bot that also has a constrainer gets no direction mask from it.
    if (state.bot) {
        b.flags |= model::BlockState::Bot;
        b.heading = static_cast<std::uint8_t>((state.heading / 45) % 8);
        // The turn keeps its sign: -90 degrees becomes -2, and 45 becomes 1.
        b.turn = static_cast<std::int8_t>(state.turn / 45);
    } else if (state.constrainer) {
        b.allow = static_cast<std::uint8_t>(DirectionMask(*state.constrainer));
    }
    // A limited block with a count of 0 that may still move gets no Limited flag, because with the
    // flag and a 0 it would read as used up. One that may not move is flagged with 0, and a
    // negative count is raised to 0 before the cast to an unsigned byte.
    if (state.limited && (state.count > 0 || !state.mayMove)) {
        b.flags |= model::BlockState::Limited;
        b.count = static_cast<std::uint8_t>(std::max(0, state.count));
    }
    b.flags |= ModelMarks(state);
    return b;
}

}  // namespace

SceneBoard BoardFromScene(const engine::Scene& scene, const LevelData& level,
                          const model::Layout& layout) {
    // Looks the sources up by name and type, then leaves the work to the other overload. A source
    // that is not found stays null, which that overload allows for.
    SceneBoardSources sources;
    sources.blocks = scene.Find("Blocks");
    sources.bots = scene.FindObjectOfType<BotManager>();
    sources.moves = scene.FindObjectOfType<ItemMoveManager>();
    return BoardFromScene(scene, level, layout, sources);
}

SceneBoard BoardFromScene(const engine::Scene& scene, const LevelData& level,
                          const model::Layout& layout, const SceneBoardSources& sources) {
    SceneBoard out;
    model::Board& board = out.board;
    // The blocks in the hierarchy's order, which is the model's: the level's blocks as the
    // builder made them, copies after them as they were made.
    std::vector<const Block*> blocks;
    if (const engine::Entity* holder = sources.blocks) {
        for (const Block* block : holder->GetComponentsInChildren<Block>())
            blocks.push_back(block);
    } else {
        for (const Block* block : scene.FindObjectsOfType<Block>())
            blocks.push_back(block);
    }
    for (const Block* block : blocks) {
        const engine::Entity& entity = block->GetEntity();
        if (entity.IsMarkedForDestruction())
            continue;
        if (BlockStateOf(*block).trail) {
            const Square square = level.SquareAt(entity.Position());
            const int s = layout.Square(square.column, square.row);
            // The painted squares are a bit set in words of 64: square 70 is bit 6 of word 1.
            // Setting a bit twice changes nothing, so doubled trail blocks need no extra step
            // here.
            board.trails[static_cast<std::size_t>(s >> 6)] |= std::uint64_t{1} << (s & 63);
            continue;
        }
        // Tested before the write, since the blocks go into a fixed number of places. Trail blocks
        // have been dealt with by now and do not count.
        if (board.blockCount >= model::kMaxBlocks)
            throw std::length_error("more blocks than a board holds");
        board.blocks[board.blockCount++] = StateOf(*block, layout, level);
        // Grows in step with board.blocks, so one index serves both lists. The matching of the
        // bots below relies on it.
        out.blocks.push_back(engine::HandleTo(const_cast<Block*>(block)));
    }
    // Every bot has its place in the order the bot manager made last.
    if (const BotManager* manager = sources.bots) {
        int place = 0;
        for (const Bot* bot : manager->Bots()) {
            for (std::size_t i = 0; i < out.blocks.size(); ++i) {
                // The number goes up only on a match. A bot whose block was left out above uses up
                // no place, and the places stay without gaps from 0.
                if (out.blocks[i].Get() == bot->GetBlock())
                    board.blocks[i].place = static_cast<std::uint16_t>(place++);
            }
        }
        board.placesInOrder = static_cast<std::uint8_t>(place);
    }

    // Wires and switches, pad by pad of the layout.
    std::vector<const engine::Entity*> padAt(layout.pads.size(), nullptr);
    scene.VisitEntities([&](engine::Entity& entity) {
        if (entity.IsMarkedForDestruction() || !PadOf(entity))
            return true;
        const Square square = level.SquareAt(entity.Position());
        // The square is checked against the layout before it is used as an index, so a pad
        // standing off the board is passed over.
        if (square.column < 0 || square.row < 0 || square.column >= layout.width ||
            square.row >= layout.height)
            return true;
        const int p =
            layout.padAt[static_cast<std::size_t>(layout.Square(square.column, square.row))];
        // A negative entry means the layout has no pad on that square. Where two pad entities
        // share a square, the one visited last is kept.
        if (p >= 0)
            padAt[static_cast<std::size_t>(p)] = &entity;
        return true;
    });
    for (std::size_t p = 0; p < layout.pads.size(); ++p) {
        const model::Pad& pad = layout.pads[p];
        const std::optional<model::SnapshotPad> state =
            padAt[p] ? PadOf(*padAt[p]) : std::optional<model::SnapshotPad>{};
        // A pad of the layout with no entity in the scene leaves its bits at their default.
        if (!state)
            continue;
        // Each kind of bit has its own numbering within the layout, and a negative index means the
        // pad has none. A pad with switchable 3 that is on sets bit 3, which is 8.
        if (pad.switchable >= 0 && state->switchedOn)
            board.switchedOn |= 1u << pad.switchable;
        if (pad.kind == model::PadKind::Switch && pad.switchIndex >= 0 && state->pressed)
            board.pressed |= 1u << pad.switchIndex;
    }

    if (const ItemMoveManager* moves = sources.moves) {
        board.moveCount = moves->MoveCount();
        if (moves->IsLevelComplete())
            board.flags |= model::Board::Complete;
        // Clamped before the cast, so that 300 becomes 255 and does not wrap round to 44.
        board.roundIndex = static_cast<std::uint8_t>(std::clamp(moves->AIMoveIndex, 0, 255));
    }
    return out;
}

}  // namespace glissade
