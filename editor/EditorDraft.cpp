/*
 * Carries out the edits on a drawn board; one that finds nothing to change gives false and leaves
 * the board as it was. Blocks and pads pass through Plain before they are compared and stored, so
 * settings their kind does not use cannot make two boards differ. Paired pads hold each other's
 * square index, so PlacePad, EraseTop and ClearPieces cut the link through Unpair before a pad
 * goes, and Resize renumbers the links. Pair checks its indices; the other edits rely on the
 * vector's checked access, which throws std::out_of_range.
 */
#include "editor/EditorDraft.h"

#include <algorithm>

#include "core/model/GadgetTable.h"

namespace glissade {

EditorDraft EditorDraft::Room(int width, int height) {
    EditorDraft draft;
    // Sides out of range are clamped, not refused: Room(3, 20) gives a board of 5 by 12.
    draft.width_ = std::clamp(width, kMinSide, kMaxSide);
    draft.height_ = std::clamp(height, kMinSide, kMaxSide);
    draft.squares_.resize(static_cast<std::size_t>(draft.width_ * draft.height_));
    for (int row = 0; row < draft.height_; ++row) {
        for (int column = 0; column < draft.width_; ++column) {
            const bool edge =
                row == 0 || column == 0 || row == draft.height_ - 1 || column == draft.width_ - 1;
            draft.Mutable(draft.IndexOf(column, row)).ground = edge ? Ground::Wall : Ground::Floor;
        }
    }
    return draft;
}

// Leaves both pads standing but alone; a square without a pad, or with a lone one, is left as it
// is.
void EditorDraft::Unpair(int index) {
    DraftSquare& square = Mutable(index);
    if (!square.pad || square.pad->partner < 0)
        return;
    const int partner = square.pad->partner;
    square.pad->partner = -1;
    if (partner < SquareCount()) {
        DraftSquare& other = Mutable(partner);
        // The other pad is let go only if it names this square back, so a link it has with a third
        // pad is not cut.
        if (other.pad && other.pad->partner == index)
            other.pad->partner = -1;
    }
}

void EditorDraft::ClearPieces(int index) {
    // Must come before the resets, since the partner's index is held in the pad.
    Unpair(index);
    DraftSquare& square = Mutable(index);
    square.block.reset();
    square.pad.reset();
}

bool EditorDraft::SetGround(int index, Ground ground) {
    DraftSquare& square = Mutable(index);
    if (square.ground == ground)
        return false;
    if (ground != Ground::Floor)
        ClearPieces(index);
    // A wall may still carry a wire, so only Outside takes the wire away, while the pieces go in
    // both cases.
    if (ground == Ground::Outside)
        square.wire = false;
    square.ground = ground;
    return true;
}

namespace {

// What a piece's kind leaves unused stays at its default, so that two pieces alike compare
// alike however they were made.
DraftBlock Plain(DraftBlock block) {
    const DraftBlock defaults;
    if (!block.bot) {
        block.heading = defaults.heading;
        block.turn = defaults.turn;
    } else {
        block.directions = defaults.directions;
        // A bot keeps only the marks a bot may carry.
        for (const GadgetRow& row : kGadgetTable) {
            if (MarksBlocks(row) && !row.onBots)
                block.marks = static_cast<std::uint8_t>(block.marks & ~SettingFlags(row));
        }
    }
    return block;
}

DraftPad Plain(DraftPad pad) {
    const DraftPad defaults;
    // A palette tool may bring `stopping` as false for a kind that does not rotate; without this
    // reset it would never compare equal to the same pad already placed.
    if (pad.kind != model::PadKind::Rotate) {
        pad.rotateAmount = defaults.rotateAmount;
        pad.stopping = defaults.stopping;
    }
    return pad;
}

}  // namespace

bool EditorDraft::PlaceBlock(int index, const DraftBlock& placed) {
    DraftSquare& square = Mutable(index);
    const DraftBlock block = Plain(placed);
    if (square.ground == Ground::Floor && square.block == block)
        return false;
    square.ground = Ground::Floor;
    // Only the block is replaced: a pad or wire on the square stays under it.
    square.block = block;
    return true;
}

bool EditorDraft::PlacePad(int index, const DraftPad& placed) {
    const DraftPad pad = Plain(placed);
    DraftSquare& square = Mutable(index);
    // The partner is left out of the comparison, so placing the same pad again changes nothing and
    // keeps its pair.
    if (square.ground == Ground::Floor && square.pad && square.pad->kind == pad.kind &&
        square.pad->rotateAmount == pad.rotateAmount && square.pad->stopping == pad.stopping)
        return false;
    // The old partner is let go before the pad is overwritten, or it would go on naming this
    // square.
    Unpair(index);
    square.ground = Ground::Floor;
    DraftPad made = pad;
    made.partner = -1;
    if (IsPaired(pad.kind)) {
        // The second of a pair finds the first: the one of its kind still alone, first in
        // map order.
        for (int other = 0; other < SquareCount(); ++other) {
            DraftSquare& candidate = Mutable(other);
            if (other != index && candidate.pad && candidate.pad->kind == pad.kind &&
                candidate.pad->partner < 0) {
                candidate.pad->partner = index;
                made.partner = other;
                break;
            }
        }
    }
    Mutable(index).pad = made;
    return true;
}

bool EditorDraft::SetWire(int index, bool wired) {
    DraftSquare& square = Mutable(index);
    if (square.wire == wired || (wired && square.ground == Ground::Outside))
        return false;
    square.wire = wired;
    return true;
}

bool EditorDraft::EraseTop(int index) {
    DraftSquare& square = Mutable(index);
    if (square.block) {
        square.block.reset();
        return true;
    }
    if (square.pad) {
        Unpair(index);
        square.pad.reset();
        return true;
    }
    // Each call takes one layer, so a wired floor needs two calls to become Outside, and a square
    // already Outside gives false.
    if (square.wire) {
        square.wire = false;
        return true;
    }
    return SetGround(index, Ground::Outside);
}

bool EditorDraft::SetBlock(int index, const DraftBlock& set) {
    const DraftBlock block = Plain(set);
    DraftSquare& square = Mutable(index);
    if (!square.block || *square.block == block)
        return false;
    square.block = block;
    return true;
}

bool EditorDraft::SetPad(int index, const DraftPad& pad) {
    DraftSquare& square = Mutable(index);
    if (!square.pad)
        return false;
    DraftPad changed = Plain(pad);
    // The partner comes from the square, not from the caller's pad, so changing a setting cannot
    // break or forge a pair.
    changed.partner = square.pad->partner;
    if (*square.pad == changed)
        return false;
    square.pad = changed;
    return true;
}

bool EditorDraft::Pair(int first, int second) {
    if (first == second || first < 0 || second < 0 || first >= SquareCount() ||
        second >= SquareCount())
        return false;
    const auto& a = At(first).pad;
    const auto& b = At(second).pad;
    if (!a || !b || a->kind != b->kind || !IsPaired(a->kind))
        return false;
    if (a->partner == second && b->partner == first)
        return false;
    // With pairs 3-8 and 10-12, Pair(3, 10) leaves 8 and 12 alone. Unpair only resets partners, so
    // both pads are still there to be linked.
    Unpair(first);
    Unpair(second);
    Mutable(first).pad->partner = second;
    Mutable(second).pad->partner = first;
    return true;
}

bool EditorDraft::Resize(int width, int height) {
    width = std::clamp(width, kMinSide, kMaxSide);
    height = std::clamp(height, kMinSide, kMaxSide);
    if (width == width_ && height == height_)
        return false;
    // Where an old row or column goes: the same place, but the last one (the frame) to the
    // new last; those that no longer fit before it go.
    auto moved = [](int at, int oldSide, int newSide) {
        // From 7 columns to 5, column 6 becomes 4, 3 stays, and 4 and 5 are dropped. From 7 to 9,
        // column 6 becomes 8 and 5 stays, which leaves 6 and 7 to be filled below.
        if (at == oldSide - 1)
            return newSide - 1;
        return at < newSide - 1 ? at : -1;
    };
    std::vector<int> newIndex(squares_.size(), -1);
    std::vector<DraftSquare> squares(static_cast<std::size_t>(width * height));
    // Marks the squares that were carried over: the ground cannot tell, because a kept square may
    // be Outside, which is also the default of a new one.
    std::vector<bool> kept(squares.size(), false);
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            const int c = moved(column, width_, width);
            const int r = moved(row, height_, height);
            if (c < 0 || r < 0)
                continue;
            const int to = r * width + c;
            newIndex[static_cast<std::size_t>(IndexOf(column, row))] = to;
            squares[static_cast<std::size_t>(to)] = At(IndexOf(column, row));
            kept[static_cast<std::size_t>(to)] = true;
        }
    }
    // New squares: floor inside, the frame's wall on the edge.
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::size_t at = static_cast<std::size_t>(row * width + column);
            if (kept[at])
                continue;
            const bool edge = row == 0 || column == 0 || row == height - 1 || column == width - 1;
            squares[at].ground = edge ? Ground::Wall : Ground::Floor;
        }
    }
    // Partners follow their squares; one whose partner went stands alone.
    for (DraftSquare& square : squares) {
        // The copied partners are still indices into the old board. A dropped square looks up as
        // -1, the same value that marks a lone pad.
        if (square.pad && square.pad->partner >= 0)
            square.pad->partner = newIndex[static_cast<std::size_t>(square.pad->partner)];
    }
    // The sides change only now, because IndexOf and At above read the old board by them.
    width_ = width;
    height_ = height;
    squares_ = std::move(squares);
    return true;
}

}  // namespace glissade
