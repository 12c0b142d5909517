#include "content/EditorLevel.h"

#include <algorithm>

#include "content/LevelLimits.h"

namespace glissade {

namespace {

AllowedDirections DirectionsOf(std::uint8_t bits) {
    AllowedDirections allow;
    allow.up = bits & ways::kUp;
    allow.right = bits & ways::kRight;
    allow.down = bits & ways::kDown;
    allow.left = bits & ways::kLeft;
    allow.upRight = bits & ways::kUpRight;
    allow.downRight = bits & ways::kDownRight;
    allow.downLeft = bits & ways::kDownLeft;
    allow.upLeft = bits & ways::kUpLeft;
    return allow;
}

void AddGadget(std::vector<PuzzleGadget>& gadgets, PuzzleGadget gadget) {
    if (std::find(gadgets.begin(), gadgets.end(), gadget) == gadgets.end())
        gadgets.push_back(gadget);
}

void AddGadgets(std::vector<PuzzleGadget>& gadgets, const DraftSquare& square) {
    if (const auto& block = square.block) {
        if (block->bot)
            AddGadget(gadgets, PuzzleGadget::BlockBot);
        if (block->count > 0)
            AddGadget(gadgets, PuzzleGadget::BlockLimited);
        if (!block->bot && (block->directions & ways::kDiagonal))
            AddGadget(gadgets, PuzzleGadget::BlockDiagonal);
        if (block->painter)
            AddGadget(gadgets, PuzzleGadget::BlockPainter);
        if (block->polarity != 0)
            AddGadget(gadgets, PuzzleGadget::BlockMergeable);
    }
    if (const auto& pad = square.pad) {
        for (const GadgetRow& row : kGadgetTable) {
            if (row.place == GadgetPlace::Pad && row.pad == pad->kind &&
                (!row.stopping || *row.stopping == pad->stopping))
                AddGadget(gadgets, row.gadget);
        }
    }
}

}  // namespace

LevelData LevelFromDraft(const EditorDraft& draft) {
    LevelData level;
    level.file = "my-level.toml";
    level.width = draft.Width();
    level.height = draft.Height();
    level.reference.guid = "00000000-0000-4000-8000-000000000000";
    level.reference.levelName = "my-level";
    level.reference.levelTitle = draft.title;
    level.reference.colorSchemeIndex = draft.scheme;
    std::vector<PuzzleGadget> gadgets;
    for (int row = 0; row < draft.Height(); ++row) {
        std::string line;
        for (int column = 0; column < draft.Width(); ++column) {
            const int index = draft.IndexOf(column, row);
            const DraftSquare& at = draft.At(index);
            const Square square{column, row};
            char shown = ' ';
            if (at.ground == Ground::Wall) {
                level.walls.push_back(square);
                shown = '#';
            } else if (at.ground == Ground::Floor) {
                level.floor.push_back(square);
                shown = at.block || at.pad ? 'x' : '.';
            }
            line += shown;
            if (at.wire && at.ground != Ground::Outside) {
                level.hasCircuit = true;
                level.circuit.push_back(square);
            }
            if (at.ground != Ground::Floor)
                continue;
            AddGadgets(gadgets, at);
            if (const auto& block = at.block) {
                LevelBlockEntry entry;
                entry.kind = block->bot ? BlockKind::Bot : BlockKind::Draggable;
                entry.square = square;
                entry.allow = DirectionsOf(block->directions);
                entry.count = block->count;
                entry.heading = block->heading;
                entry.turn = block->turn;
                entry.painter = block->painter;
                entry.polarity = block->polarity;
                level.blocks.push_back(entry);
            }
            if (const auto& pad = at.pad) {
                LevelPadEntry entry;
                entry.kind = pad->kind;
                entry.square = square;
                entry.rotateAmount = pad->rotateAmount;
                entry.stopping = pad->stopping;
                if (pad->partner >= 0)
                    entry.pair = {draft.ColumnOf(pad->partner), draft.RowOf(pad->partner)};
                level.pads.push_back(entry);
            }
        }
        level.rows.push_back(line);
    }
    std::sort(gadgets.begin(), gadgets.end());
    level.reference.puzzleGadgets = gadgets;
    return level;
}

std::optional<std::string> WhyNotPlayable(const EditorDraft& draft) {
    bool target = false;
    bool block = false;
    for (int index = 0; index < draft.SquareCount(); ++index) {
        const DraftSquare& at = draft.At(index);
        if (at.ground != Ground::Floor)
            continue;
        target |= at.pad && at.pad->kind == model::PadKind::Target;
        block |= at.block && !at.block->bot;
        if (at.pad && IsPaired(at.pad->kind) && at.pad->partner < 0)
            return "A " +
                   std::string(at.pad->kind == model::PadKind::Vortex ? "vortex" : "cloner") +
                   " has no partner yet: place a second one";
        // A block must never slide off the board: floor stands inside walls.
        const int column = draft.ColumnOf(index);
        const int row = draft.RowOf(index);
        for (auto [dc, dr] :
             {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
            const bool inside = draft.Contains(column + dc, row + dr);
            if (!inside || draft.At(draft.IndexOf(column + dc, row + dr)).ground == Ground::Outside)
                return "The floor must be walled in: a block could slide off the board";
        }
    }
    if (!target)
        return std::string("No target yet: place one");
    if (!block)
        return std::string("No block to flick yet: place one");
    return std::nullopt;
}

}  // namespace glissade
