/*
 * Converts between the editor's draft, which keeps ground, wire, block and pad together per
 * square, and LevelData, which keeps a list of each. LevelFromDraft walks the squares row by row
 * and gathers the gadgets in use on the way. DraftFromLevel puts the lists back as ground, wire,
 * blocks, pads and then pad pairs. A block or pad setting has to be copied in both directions, or
 * it is lost when a level is opened again.
 */
#include "content/EditorLevel.h"

#include <algorithm>

#include "content/LevelLimits.h"

namespace glissade {

namespace {

// The reverse of the packing in DraftFromLevel; a direction handled in only one of the two would
// not survive a round trip.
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

// Keeps the list free of duplicates: ten stop pads still give one entry.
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
        // Bots are left out, so a bot with diagonal bits set counts as BlockBot but not as
        // BlockDiagonal. A draggable block with a count of 3 and a diagonal gives both
        // BlockLimited and BlockDiagonal.
        if (!block->bot && (block->directions & ways::kDiagonal))
            AddGadget(gadgets, PuzzleGadget::BlockDiagonal);
        for (const GadgetRow& row : kGadgetTable) {
            if (MarksBlocks(row) && SettingValueOf(row, block->marks))
                AddGadget(gadgets, row.gadget);
        }
    }
    if (const auto& pad = square.pad) {
        for (const GadgetRow& row : kGadgetTable) {
            // A row without a stopping value matches the pad kind either way; a row with one
            // matches only pads that have the same setting. That lets the stopping and the passing
            // form of one kind count as different gadgets.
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
    // The guid and level name are the same for every draft, so they cannot tell two drafts apart.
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
                // The map text shows only that a piece is there; what it is stands in the blocks
                // and pads lists. Wall, bare floor, block, wall reads "#.x#", and outside squares
                // stay as spaces, so every line is as long as the board is wide.
                shown = at.block || at.pad ? 'x' : '.';
            }
            line += shown;
            // Checked before the floor test below, because wire counts under walls too. One such
            // square is enough to set hasCircuit.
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
                entry.marks = block->marks;
                level.blocks.push_back(entry);
            }
            if (const auto& pad = at.pad) {
                LevelPadEntry entry;
                entry.kind = pad->kind;
                entry.square = square;
                entry.rotateAmount = pad->rotateAmount;
                entry.stopping = pad->stopping;
                // A negative partner means none, and the entry then keeps its default pair.
                if (pad->partner >= 0)
                    entry.pair = {draft.ColumnOf(pad->partner), draft.RowOf(pad->partner)};
                level.pads.push_back(entry);
            }
        }
        level.rows.push_back(line);
    }
    // Sorted so that the list depends on which gadgets are used, not on where they lie.
    std::sort(gadgets.begin(), gadgets.end());
    level.reference.puzzleGadgets = gadgets;
    return level;
}

EditorDraft DraftFromLevel(const LevelData& level) {
    EditorDraft draft = EditorDraft::Room(level.width, level.height);
    // Clears the ground Room starts with, so that just the level's own squares are drawn.
    for (int index = 0; index < draft.SquareCount(); ++index)
        draft.SetGround(index, Ground::Outside);
    // Gives -1 for a square that does not fit on the draft; every loop below skips those.
    auto indexOf = [&](Square s) {
        return draft.Contains(s.column, s.row) ? draft.IndexOf(s.column, s.row) : -1;
    };
    for (const Square& s : level.walls) {
        if (const int at = indexOf(s); at >= 0)
            draft.SetGround(at, Ground::Wall);
    }
    // Floor goes on after the walls, so a square in both lists ends up as floor.
    for (const Square& s : level.floor) {
        if (const int at = indexOf(s); at >= 0)
            draft.SetGround(at, Ground::Floor);
    }
    for (const Square& s : level.circuit) {
        if (const int at = indexOf(s); at >= 0)
            draft.SetWire(at, true);
    }
    for (const LevelBlockEntry& entry : level.blocks) {
        const int at = indexOf(entry.square);
        if (at < 0)
            continue;
        DraftBlock block;
        block.bot = entry.kind == BlockKind::Bot;
        const AllowedDirections& a = entry.allow;
        block.directions = static_cast<std::uint8_t>(
            (a.up ? ways::kUp : 0) | (a.right ? ways::kRight : 0) | (a.down ? ways::kDown : 0) |
            (a.left ? ways::kLeft : 0) | (a.upRight ? ways::kUpRight : 0) |
            (a.downRight ? ways::kDownRight : 0) | (a.downLeft ? ways::kDownLeft : 0) |
            (a.upLeft ? ways::kUpLeft : 0));
        block.count = entry.count;
        block.heading = entry.heading;
        block.turn = entry.turn;
        block.marks = entry.marks;
        draft.PlaceBlock(at, block);
    }
    // Pads in map order; each pair's second finds its first by its square.
    for (const LevelPadEntry& entry : level.pads) {
        const int at = indexOf(entry.square);
        if (at < 0 || entry.kind == kFinalePad)
            continue;
        DraftPad pad;
        pad.kind = entry.kind;
        pad.rotateAmount = entry.rotateAmount;
        pad.stopping = entry.stopping;
        draft.PlacePad(at, pad);
    }
    // Pairs wait until every pad is placed, as a partner may come later in the list. The IsPaired
    // test keeps the pair square of other kinds from being used.
    for (const LevelPadEntry& entry : level.pads) {
        const int at = indexOf(entry.square);
        const int partner = indexOf(entry.pair);
        if (at >= 0 && partner >= 0 && IsPaired(entry.kind))
            draft.Pair(at, partner);
    }
    // Only scheme and title come over from the reference; the gadget list is worked out again by
    // LevelFromDraft.
    draft.scheme = level.reference.colorSchemeIndex;
    draft.title = level.reference.levelTitle;
    return draft;
}

}  // namespace glissade
