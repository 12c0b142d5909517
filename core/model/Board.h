#pragma once

// The board as a value: the discrete twin of a level scene. A Layout holds what never
// changes in a level (walls, pads, wires, pairs); a Board holds everything a move can change
// and nothing else, in a fixed-size plain struct, so that a search can copy, compare and
// hash positions by the million. BoardRules.h plays moves on it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace glissade::model {

inline constexpr int kMaxBlocks = 24;
inline constexpr int kMaxSquares = 1024;  // width x height of the map
inline constexpr int kTrailWords = kMaxSquares / 64;
inline constexpr int kMaxSwitchables = 32;  // targets, rotation pads and vortices on wires
inline constexpr int kMaxSwitches = 32;

// Directions are eighths of a turn, counter-clockwise from right: 0 right, 1 up-right,
// 2 up, 3 up-left, 4 left, 5 down-left, 6 down, 7 down-right. Squares count along rows of
// the map, top row first: square = row * width + column.
inline constexpr int kDirections = 8;
inline constexpr int kColumnStep[kDirections] = {1, 1, 0, -1, -1, -1, 0, 1};
inline constexpr int kRowStep[kDirections] = {0, -1, -1, -1, 0, 1, 1, 1};
inline constexpr bool IsDiagonal(int direction) {
    return (direction & 1) != 0;
}

enum class PadKind : std::uint8_t {
    None,
    Target,
    Stop,
    Zapper,
    Rotate,
    Switch,
    Vortex,
    Cloner,
    Quintor,  // any block that touches it ends the level
};

struct Pad {
    PadKind kind = PadKind::None;
    int square = 0;
    int rotate = 0;             // rotation pads: eighths, counter-clockwise when positive
    bool stopping = false;      // rotation pads: catches passing blocks as a stop pad does
    int pair = -1;              // vortices and cloners: the other pad of the pair
    int switchable = -1;        // the bit of Board::switchedOn, or -1 for a pad no wire reaches
    int switchIndex = -1;       // switches: the bit of Board::pressed
    std::uint32_t circuit = 0;  // switches: the switchable bits on their wire
    // Whether the pad brings every block whose path crosses its centre to rest on it.
    bool Catches() const {
        return kind == PadKind::Stop || kind == PadKind::Vortex || kind == PadKind::Cloner ||
               (kind == PadKind::Rotate && stopping);
    }
    // Whether the pad brings blocks onto the board (a copy of the one it caught), and
    // whether it changes how many there are either way.
    bool AddsBlocks() const { return kind == PadKind::Cloner; }
    bool ChangesBlockCount() const { return AddsBlocks() || kind == PadKind::Zapper; }
};

// What never changes while a level is played.
struct Layout {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> wall;  // per square
    std::vector<std::int8_t> padAt;  // per square: index into pads, or -1
    std::vector<Pad> pads;
    std::vector<int> targets;             // pad indices
    std::vector<int> switches;            // pad indices, by switch bit
    bool hasBots = false;                 // the level has a bot manager (bots take rounds)
    std::array<int, kDirections> step{};  // square offset of one step in each direction

    int Square(int column, int row) const { return row * width + column; }
    int Column(int square) const { return square % width; }
    int Row(int square) const { return square / width; }
    const Pad* PadOn(int square) const {
        const int p = padAt[static_cast<std::size_t>(square)];
        return p < 0 ? nullptr : &pads[static_cast<std::size_t>(p)];
    }
};

// One block of the board: 8 bytes, compared and hashed as one word.
struct BlockState {
    enum Flag : std::uint8_t {
        Bot = 1,
        Painter = 2,
        Positive = 4,  // mergeable, "+"
        Negative = 8,  // mergeable, "-"
        Limited = 16,  // a move count applies
    };
    // Bots: the place in the bots' order as it was last made (once a round is over); a bot
    // copied since has none yet.
    static constexpr std::uint16_t kNoPlace = 63;
    std::uint16_t square : 10 = 0;
    std::uint16_t place : 6 = kNoPlace;
    std::uint8_t flags = 0;
    std::uint8_t allow = 0;     // bit d: may be flicked along direction d of its own frame
    std::uint8_t rotation = 0;  // eighths counter-clockwise, 0 to 7
    std::uint8_t heading = 0;   // bots: direction in its own frame
    std::int8_t turn = 0;       // bots: eighths turned when the way ahead is taken
    std::uint8_t count = 0;     // limited blocks: moves left

    bool Has(Flag f) const { return (flags & f) != 0; }
    // Whether the block lays a trail on the squares it slides off (and so does its copy).
    bool Paints() const { return Has(Painter); }
    // Whether it is a plain block: a move count at most, no gadget's flags.
    bool Plain() const { return (flags & ~Limited) == 0; }
    bool Mergeable() const { return (flags & (Positive | Negative)) != 0; }
    friend bool operator==(const BlockState&, const BlockState&) = default;
};
static_assert(sizeof(BlockState) == 8);

// Everything a move can change. Unused block slots stay zero, so that two boards compare
// and hash by their bytes.
struct Board {
    enum Flag : std::uint8_t {
        Complete = 1,
    };
    std::array<BlockState, kMaxBlocks> blocks{};
    std::uint8_t blockCount = 0;
    std::uint8_t flags = 0;
    // The turn manager's place in the bots' order: 0 until the first round, then past its
    // end. Only a bot flicked by a tester ever reads it.
    std::uint8_t roundIndex = 0;
    std::uint8_t placesInOrder = 0;                   // bots in the order as it was last made
    std::uint32_t switchedOn = 0;                     // bit per switchable pad
    std::uint32_t pressed = 0;                        // bit per switch
    std::int32_t moveCount = 0;                       // turns played
    std::array<std::uint64_t, kTrailWords> trails{};  // squares a painter has painted

    bool IsComplete() const { return (flags & Complete) != 0; }
    bool Painted(int square) const {
        return (trails[static_cast<std::size_t>(square >> 6)] >> (square & 63)) & 1u;
    }
    // The block standing on a square, or -1 (painted trails stand nowhere).
    int BlockOn(int square) const {
        for (int i = 0; i < blockCount; ++i) {
            if (blocks[static_cast<std::size_t>(i)].square == square)
                return i;
        }
        return -1;
    }
    friend bool operator==(const Board&, const Board&) = default;
};

// A position's hash: everything but the number of moves played, so that a search meets the
// same position reached by different paths.
std::uint64_t PositionHash(const Board& board);
bool SamePosition(const Board& a, const Board& b);

}  // namespace glissade::model
