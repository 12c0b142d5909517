#pragma once

// A board written out square by square, in the level file's terms, so that the board model
// and a level scene can be compared and their differences told to a person.

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/Board.h"

namespace glissade::model {

struct SnapshotBlock {
    int column = 0;
    int row = 0;
    bool bot = false;
    int rotation = 0;  // eighths counter-clockwise
    int count = -1;    // moves left, -1 for a block without a count
    int allow = -1;    // direction mask in the block's own frame; -1 for bots
    // The BlockState flags of the gadgets it carries by a legend setting.
    std::uint8_t marks = 0;
    friend bool operator==(const SnapshotBlock&, const SnapshotBlock&) = default;
};

struct SnapshotBot {
    int column = 0;
    int row = 0;
    int heading = 0;  // eighths, in the bot's own frame
    friend bool operator==(const SnapshotBot&, const SnapshotBot&) = default;
};

struct SnapshotPad {
    int column = 0;
    int row = 0;
    PadKind kind = PadKind::None;
    bool switchedOn = true;
    bool pressed = false;  // switches
    bool lit = false;      // targets
    friend bool operator==(const SnapshotPad&, const SnapshotPad&) = default;
};

struct BoardSnapshot {
    std::vector<SnapshotBlock> blocks;        // by square
    std::vector<SnapshotBot> bots;            // in the order the bots move
    std::vector<std::pair<int, int>> trails;  // painted squares (column, row), sorted
    std::vector<SnapshotPad> pads;            // by square
    int moveCount = 0;
    bool complete = false;
};

// Puts the lists in their order: blocks and pads by row then column, trails likewise.
void Sort(BoardSnapshot& snapshot);

BoardSnapshot Snapshot(const Layout& layout, const Board& board);

// Every difference, one line each ("block at (3, 1): rotation 90 in the physics, 0 in the
// model"); empty when the two agree. `a` is the physics, `b` the model.
std::vector<std::string> Differences(const BoardSnapshot& physics, const BoardSnapshot& model);

// Direction names as level files write them ("up-right").
const char* DirectionName(int direction);

}  // namespace glissade::model
