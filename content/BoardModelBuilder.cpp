/*
 * Turns a parsed level into the flat form the rules and the solver work on: squares numbered row
 * by row, with pads, switches and blocks held in fixed-size or indexed tables. The order of the
 * steps matters. Pads are placed before pairs are looked up and before wires are followed, because
 * both find pads through the table of squares. Wires give each gadget its bit, blocks are added
 * after that, and the rules then bring the finished board to its starting state. A level that
 * exceeds one of the model's sizes ends in a ContentError and no model is returned.
 */
#include "content/BoardModelBuilder.h"

#include <fmt/format.h>

#include <algorithm>

#include "content/ContentError.h"
#include "core/model/BoardRules.h"

namespace glissade {

namespace {

using model::BlockState;
// Bit d stands for the model's direction d, so the flags must be listed in the model's own order:
// from right, counter-clockwise, to down-right. Right and up alone give bits 0 and 2, a mask of 5.
std::uint8_t DirectionMask(const AllowedDirections& a) {
    const bool flags[model::kDirections] = {a.right, a.upRight,  a.up,   a.upLeft,
                                            a.left,  a.downLeft, a.down, a.downRight};
    std::uint8_t mask = 0;
    for (int d = 0; d < model::kDirections; ++d) {
        if (flags[d])
            mask = static_cast<std::uint8_t>(mask | (1u << d));
    }
    return mask;
}

// Turns degrees into eighths of a full turn, from 0 to 7. The second modulo is there because %
// keeps the sign in C++: -90 gives -2, then 6. What lies between multiples of 45 is cut off
// towards zero.
int Eighths(int degrees) {
    return ((degrees / 45) % 8 + 8) % 8;
}

// The switchable pads on the wire of the switch at `start`: every wired square joined to
// it through edge neighbours.
std::vector<int> Wire(const LevelData& level, const model::Layout& layout,
                      const std::vector<std::uint8_t>& wired, int start) {
    std::vector<int> gadgets;
    // A switch that stands off the circuit drives nothing, and its mask stays 0.
    if (!wired[static_cast<std::size_t>(start)])
        return gadgets;
    std::vector<std::uint8_t> seen(wired.size(), 0);
    std::vector<int> open{start};
    // Squares are marked when they are pushed, not when they are popped, so a square reached from
    // two sides enters the list once, loops in the wire end, and no pad is listed twice.
    seen[static_cast<std::size_t>(start)] = 1;
    while (!open.empty()) {
        const int square = open.back();
        open.pop_back();
        if (const int p = layout.padAt[static_cast<std::size_t>(square)]; p >= 0) {
            if (PadWired(layout.pads[static_cast<std::size_t>(p)].kind))
                gadgets.push_back(p);
        }
        const int column = square % level.width;
        const int row = square / level.width;
        const int neighbours[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
        for (const auto& n : neighbours) {
            const int c = column + n[0];
            const int r = row + n[1];
            // Checked on column and row before the index is formed: in the flat numbering, one
            // step left of column 0 would otherwise land at the end of the row before.
            if (c < 0 || r < 0 || c >= level.width || r >= level.height)
                continue;
            const int next = r * level.width + c;
            if (wired[static_cast<std::size_t>(next)] && !seen[static_cast<std::size_t>(next)]) {
                seen[static_cast<std::size_t>(next)] = 1;
                open.push_back(next);
            }
        }
    }
    return gadgets;
}

}  // namespace

BoardModel BuildBoardModel(const LevelData& level) {
    BoardModel out;
    model::Layout& layout = out.layout;
    model::Board& board = out.board;
    layout.name = level.reference.levelName;
    layout.width = level.width;
    layout.height = level.height;
    const int squares = level.width * level.height;
    if (squares > model::kMaxSquares) {
        throw ContentError(level.file,
                           fmt::format("the board model holds boards of up to {} squares; this "
                                       "one has {}",
                                       model::kMaxSquares, squares));
    }
    // A move by one square becomes a single addition to the square's number. The sum knows nothing
    // of board edges, so it relies on the walls to stop a block before it would run into the next
    // row.
    for (int d = 0; d < model::kDirections; ++d)
        layout.step[static_cast<std::size_t>(d)] =
            model::kRowStep[d] * level.width + model::kColumnStep[d];

    // Everything but the floor is solid; the loader has made sure walls close the floor in.
    layout.wall.assign(static_cast<std::size_t>(squares), 1);
    for (const Square& s : level.floor)
        layout.wall[static_cast<std::size_t>(ModelSquare(level, s))] = 0;

    // -1 marks a square without a pad; other values are indexes into layout.pads.
    layout.padAt.assign(static_cast<std::size_t>(squares), -1);
    for (const LevelPadEntry& entry : level.pads) {
        model::Pad pad;
        pad.kind = entry.kind;  // level files name the model's own pad kinds
        pad.square = ModelSquare(level, entry.square);
        pad.rotate = Eighths(entry.rotateAmount);
        // Puts back the sign that Eighths removes, so the way round is kept: -90 becomes 6 and
        // then -2, while 90 stays 2. A full turn of -360 gives 0 and is left alone.
        if (entry.rotateAmount < 0 && pad.rotate != 0)
            pad.rotate -= 8;
        pad.stopping = entry.stopping;
        // The final curtain's pads lie hidden and harmless while the level is played:
        // they are listed, so that pads keep the level file's order, but stand on no square.
        if (!entry.curtain)
            layout.padAt[static_cast<std::size_t>(pad.square)] =
                static_cast<std::int8_t>(layout.pads.size());
        layout.pads.push_back(pad);
        // padAt holds pad indexes in signed bytes, whose largest value is 127, so the limit keeps
        // every index clear of wrapping into the negative values that mean no pad.
        if (layout.pads.size() > 127)
            throw ContentError(level.file, "the board model holds up to 127 pads");
    }
    // A second pass, because a pad's partner may come later in the level file and have no index
    // until all are placed. Both lists share one order, so i names the same pad in each. A pair
    // square without a standing pad gives -1.
    for (std::size_t i = 0; i < level.pads.size(); ++i) {
        model::Pad& pad = layout.pads[i];
        if (PadTakes(pad.kind, "pair"))
            pad.pair =
                layout.padAt[static_cast<std::size_t>(ModelSquare(level, level.pads[i].pair))];
        if (pad.kind == PadKind::Target)
            layout.targets.push_back(static_cast<int>(i));
    }

    // Wires: each switch gets the bits of the gadgets on its wire.
    std::vector<std::uint8_t> wired(static_cast<std::size_t>(squares), 0);
    for (const Square& s : level.circuit)
        wired[static_cast<std::size_t>(ModelSquare(level, s))] = 1;
    int switchables = 0;
    for (std::size_t i = 0; i < layout.pads.size(); ++i) {
        if (layout.pads[i].kind != PadKind::Switch)
            continue;
        if (layout.switches.size() >= model::kMaxSwitches)
            throw ContentError(level.file, fmt::format("the board model holds up to {} switches",
                                                       model::kMaxSwitches));
        std::uint32_t circuit = 0;
        for (int gadget : Wire(level, layout, wired, layout.pads[i].square)) {
            model::Pad& g = layout.pads[static_cast<std::size_t>(gadget)];
            // A gadget is numbered the first time a wire reaches it and keeps that number, so two
            // switches on one wire get the same bits. If the first switch reaches two gadgets its
            // circuit is binary 11, or 3; a gadget on a separate wire then takes bit 2, giving its
            // switch 4.
            if (g.switchable < 0) {
                if (switchables >= model::kMaxSwitchables) {
                    throw ContentError(level.file,
                                       fmt::format("the board model holds up to {} wired gadgets",
                                                   model::kMaxSwitchables));
                }
                g.switchable = switchables++;
            }
            circuit |= 1u << g.switchable;
        }
        // The link runs both ways: the pad knows its place among the switches, and that place
        // holds the pad's index.
        layout.pads[i].switchIndex = static_cast<int>(layout.switches.size());
        layout.pads[i].circuit = circuit;
        layout.switches.push_back(static_cast<int>(i));
    }

    const std::vector<LevelBlockEntry> ordered = level.BlocksInSceneOrder();
    // Checked before the loop, which writes into board.blocks without a check of its own.
    if (ordered.size() > static_cast<std::size_t>(model::kMaxBlocks)) {
        throw ContentError(level.file,
                           fmt::format("the board model holds up to {} blocks", model::kMaxBlocks));
    }
    for (const LevelBlockEntry& entry : ordered) {
        BlockState block;
        block.square = static_cast<std::uint16_t>(ModelSquare(level, entry.square));
        if (entry.kind == BlockKind::Bot) {
            block.flags |= BlockState::Bot;
            // Bots are numbered among themselves, in scene order; other blocks take no number.
            block.place = board.placesInOrder++;
            block.heading = static_cast<std::uint8_t>(Eighths(entry.heading));
            // Unlike the heading, the turn keeps its sign: -90 is stored as -2.
            block.turn = static_cast<std::int8_t>(entry.turn / 45);
            layout.hasBots = true;
        } else {
            block.allow = DirectionMask(entry.allow);
        }
        block.flags |= entry.marks;
        // A count of 0 means no limit, so the flag is what tells a limited block from one that was
        // never counted.
        if (entry.count > 0) {
            block.flags |= BlockState::Limited;
            block.count = static_cast<std::uint8_t>(entry.count);
        }
        board.blocks[board.blockCount++] = block;
    }
    // Comes last because it works on the finished layout and board, with pads, circuits and blocks
    // all in place.
    model::StartLevel(layout, board);
    return out;
}

}  // namespace glissade
