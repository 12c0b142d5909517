#pragma once

// Searches the board model for a level's shortest solution, and measures a level the way a
// designer reads its difficulty: how many positions it has, how many of them are dead ends,
// and how many ways there are to start a shortest solution.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/Board.h"
#include "core/model/BoardRules.h"

namespace glissade::model {

struct SolveLimits {
    std::size_t maxStates = 2'000'000;
};

struct Solution {
    bool solved = false;             // a shortest solution was found
    bool exhausted = false;          // the search stopped at maxStates before an answer
    std::vector<Move> moves;         // the shortest solution, empty when none or already complete
    std::size_t statesExplored = 0;  // distinct positions met, the start among them
    std::size_t movesPlayed = 0;     // moves played to find them, repeats and dead ends too
    // Moves skipped because the model could not finish them (a block sent round vortices for
    // ever, or more blocks than the board holds).
    std::size_t unplayableMoves = 0;
};

// Breadth-first from `start` over LegalMoves/Apply; positions compared by
// PositionHash/SamePosition.
Solution Solve(const Layout& layout, const Board& start, SolveLimits limits = {});

// What a full pass over every position reachable from the start tells of a level.
struct LevelStats {
    bool exhausted = false;  // more than maxStates positions: the figures below are not known
    bool solvable = false;
    int par = 0;                      // moves in a shortest solution, when solvable
    std::size_t reachableStates = 0;  // distinct positions, the start and complete ones among them
    std::size_t completeStates = 0;   // positions where the level is complete
    std::size_t deadEndStates = 0;    // positions from which the level can no longer be completed
    std::vector<Move> optimalFirstMoves;  // every first move of a shortest solution
    std::size_t unplayableMoves = 0;
};

LevelStats Analyse(const Layout& layout, const Board& start, SolveLimits limits = {});

// Keeps its memory from one search to the next: for a caller that solves many boards, such
// as hints after every move.
class Solver {
  public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    Solution Solve(const Layout& layout, const Board& start, SolveLimits limits = {});
    LevelStats Analyse(const Layout& layout, const Board& start, SolveLimits limits = {});

    struct Store;  // the positions met, packed; defined with the search

  private:
    std::unique_ptr<Store> store_;
};

}  // namespace glissade::model
