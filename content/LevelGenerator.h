#pragma once

// A level designer's tool: random boards with the gadgets asked for, solved on the board
// model and measured, of which only the interesting ones are kept: a par of some length,
// few ways to start a shortest solution, dead ends that punish careless moves, and no gadget
// that the solution could do without. The boards are level files, ready for hand finishing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/BoardModelBuilder.h"
#include "content/LevelLimits.h"
#include "core/model/Solver.h"
#include "progress/PuzzleGadget.h"

namespace glissade {

// The most blocks a board is made with for the player: one of the board model's places is
// kept for the bot that BlockBot adds.
inline constexpr int kMaxGeneratedBlocks = kMaxLevelBlocks - 1;

// A solvable board as the generator measured it, for rules of a caller's own to judge.
struct CandidateBoard {
    const BoardModel& model;
    const model::LevelStats& stats;
    model::Solver& solver;  // free for more searches of this board
    std::size_t maxStates;
    const std::vector<PuzzleGadget>& gadgets;
    // Whether the board needs the gadget: without it, no solution or another par.
    std::function<bool(PuzzleGadget)> needs;
};

struct GeneratorOptions {
    std::vector<PuzzleGadget> gadgets;  // the gadgets every board has, and needs
    int width = 7;                      // the map's columns, the walled frame included
    int height = 9;                     // the map's rows, likewise
    int blocks = 2;                     // blocks the player flicks (bots come on top)
    int minPar = 2;
    int maxFirstMoves = 3;      // at most this many different first moves of a shortest solution
    int minDeadEndPercent = 5;  // at least this share of the positions are dead ends
    std::uint32_t seed = 1;
    int count = 5;                   // levels written: the best of those kept
    int tries = 200;                 // random boards made and solved
    std::size_t maxStates = 50'000;  // positions one search may visit; a bigger board is dropped
    int schemeCount = 1;             // colour schemes a level may name
    std::string command;             // the command line, noted in each file
    // When given, what keeps a solvable board in place of the measures above.
    std::function<bool(const CandidateBoard&)> judge;
    int stopAfter = 0;  // stop once this many boards are kept; 0 makes every try
};

// One board kept, as a level file and its measures.
struct GeneratedLevel {
    std::string name;   // gen-<seed>-<n>
    std::string text;   // the level file
    int candidate = 0;  // which of the tries it was, from 1
    int par = 0;
    std::size_t reachableStates = 0;
    std::size_t deadEndStates = 0;
    std::size_t optimalFirstMoves = 0;
    double score = 0;  // higher is more interesting

    double DeadEndShare() const {
        return reachableStates == 0
                   ? 0.0
                   : static_cast<double>(deadEndStates) / static_cast<double>(reachableStates);
    }
};

struct GeneratorResult {
    std::vector<GeneratedLevel> levels;  // the best, most interesting first
    int tried = 0;
    int solvable = 0;     // boards with a solution within the state cap
    int interesting = 0;  // those that passed every measure
    int tooBig = 0;       // boards whose search reached the state cap
    int unbuilt = 0;      // no level made of them: no room, or vortices that loop
};

// What no board could meet (0 blocks, a board without room inside its frame, gadgets that
// do not go together); empty when the options are good.
std::string GeneratorProblem(const GeneratorOptions& options);

// Makes `tries` boards from `seed` and keeps the `count` most interesting. The same options
// give the same levels. Throws std::invalid_argument with GeneratorProblem's text.
GeneratorResult GenerateLevels(const GeneratorOptions& options);

// What a small generated board (a daily's, an endless run's level) needs for its gadgets:
// whether it should be smaller still, and how many blocks it takes.
struct SmallBoardNeeds {
    bool smaller = false;
    int blocks = 2;
};
SmallBoardNeeds SmallBoardNeedsOf(const std::vector<PuzzleGadget>& gadgets);

// How interesting a level is by its measures: the longer its par, the more dead ends and the
// fewer ways to start, the better.
double InterestScore(int par, double deadEndShare, std::size_t optimalFirstMoves);

}  // namespace glissade
