#pragma once

// The rules of the game on the board model: a pure function from a board and a move to
// the next board, with no physics, no entities and no allocation. It reproduces what the
// level scene does with the same move, and crosscheck holds the two to each other.

#include <array>
#include <cstdint>

#include "core/model/Board.h"
#include "core/model/MoveRefusal.h"

namespace glissade::model {

// A flick of one block along a direction of the map (not of the block's own frame).
struct Move {
    std::uint8_t block = 0;      // index into Board::blocks
    std::uint8_t direction = 0;  // eighths counter-clockwise from right, on the map
    // Started straight on the block, as the testers do: no rule of the player's is asked,
    // and the direction is taken as it is.
    bool direct = false;
};

enum class MoveResult : std::uint8_t {
    Played,    // the turn ran to its end
    Refused,   // the player may not make this move; the board is unchanged
    Endless,   // the move never ends (a block sent round vortices for ever); board undefined
    Overflow,  // the board ran out of block slots (copies); board undefined
};

struct MoveOutcome {
    MoveResult result = MoveResult::Played;
    MoveRefusal refusal = MoveRefusal::None;
    // False only when a played flick may have gone nowhere: the flicked block came to rest
    // where it started and no bot took a round, so the board may be as it was but for the
    // move count (a block that paints, sent round and back to its square, has still painted).
    // A search compares only such flicks with where they started.
    bool moved = true;
    bool Played() const { return result == MoveResult::Played; }
};

// Plays one turn: the player's move, every bot after it, the count and the goal.
MoveOutcome Apply(const Layout& layout, Board& board, Move move);
// The same, leaving `board` as it was.
Board Next(const Layout& layout, const Board& board, Move move, MoveOutcome* outcome = nullptr);

// Whether the player may make the move, and the direction on the map the block then takes
// (a flick snaps to the nearest direction the block allows, less than a quarter turn away).
MoveRefusal CheckMove(const Board& board, Move move, int* mapDirection = nullptr);

// Every move the player may make, each along an allowed direction; gives their number.
using MoveList = std::array<Move, kMaxBlocks * kDirections>;
int LegalMoves(const Board& board, MoveList& moves);

bool PadSwitchedOn(const Board& board, const Pad& pad);
bool TargetLit(const Board& board, const Pad& target);
bool GoalAchieved(const Layout& layout, const Board& board);

// Sets a board up as a level starts: every wire dead, then every switch with a block on it
// pressed.
void StartLevel(const Layout& layout, Board& board);

}  // namespace glissade::model
