#pragma once

// What makes a generated board worth a player's day: a par in the band asked for, one or two
// ways to start, enough dead ends to punish a careless flick and enough live positions to
// leave room to think, every gadget on the board pulling its weight, and every block that
// looks as if it matters moved by every shortest solution. The daily puzzle and the endless
// run hold every board they show to these rules.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "content/LevelGenerator.h"

namespace glissade {

struct QualityRules {
    int minPar = 1;
    int maxPar = 99;
    int maxFirstMoves = 2;  // different first moves that start a shortest solution
    int minDeadEndPercent = 30;
    int maxDeadEndPercent = 95;
};

// The rules in the order a board is judged by them: the cheap measures first, the ones that
// search the board again last.
enum class QualityRule {
    ParBand,         // the par lies outside the band
    FirstMoves,      // too many ways to start a shortest solution
    DeadEnds,        // too few dead ends (anything goes) or too many (nothing does)
    GadgetNeeded,    // a gadget the board could do without
    UntouchedBlock,  // a shortest solution leaves alone a block that looks as if it matters
};
inline constexpr std::array kQualityRules{QualityRule::ParBand, QualityRule::FirstMoves,
                                          QualityRule::DeadEnds, QualityRule::GadgetNeeded,
                                          QualityRule::UntouchedBlock};

std::string_view NameOf(QualityRule rule);

// The first rule the board breaks, or none when it keeps every one.
std::optional<QualityRule> FirstRuleBroken(const CandidateBoard& board, const QualityRules& rules);

// Whether the board breaks one rule, judged on its own.
bool Breaks(const CandidateBoard& board, const QualityRules& rules, QualityRule rule);

// Whether some shortest solution never flicks a block the board suggests matters: a player's
// block that does not start on a target, or one that carries a gadget of its own (a count,
// or the mark of a block setting). Such a block is scenery the player is led to think about.
// Unknown (false) when a search reaches `maxStates`.
bool ShortestSolutionLeavesBlockAlone(model::Solver& solver, const BoardModel& model, int par,
                                      std::size_t maxStates);

// How many candidate boards each rule turned away, and how many came that far.
struct QualityTally {
    std::array<long long, kQualityRules.size()> rejected{};
    long long judged = 0;
    long long kept = 0;
    void Add(const QualityTally& other);
};

}  // namespace glissade
