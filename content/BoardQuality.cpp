/*
 * Judges a generated board against the quality rules. FirstRuleBroken walks the rules in their
 * fixed order and stops at the first one that Breaks reports, so the rules answered from the
 * measured stats come before those that search again. The block rule solves the board once more
 * for each block that seems to matter, using the caller's solver and state limit.
 */
#include "content/BoardQuality.h"

#include <algorithm>

#include "core/model/GadgetTable.h"

namespace glissade {

std::string_view NameOf(QualityRule rule) {
    switch (rule) {
        case QualityRule::ParBand:
            return "par in the band";
        case QualityRule::FirstMoves:
            return "at most two first moves";
        case QualityRule::DeadEnds:
            return "dead ends 30 to 95%";
        case QualityRule::GadgetNeeded:
            return "every gadget needed";
        case QualityRule::UntouchedBlock:
            return "no block left alone";
    }
    return "?";
}

namespace {

bool StartsOnTarget(const model::Layout& layout, int square) {
    const model::Pad* pad = layout.PadOn(square);
    return pad && pad->kind == model::PadKind::Target;
}

// The order of the tests decides: a bot never counts, a gadget mark counts even on a target, and a
// plain block counts only if it may move and starts off a target.
bool LooksAsIfItMatters(const model::Layout& layout, const model::BlockState& block) {
    if (block.Has(model::BlockState::Bot))
        return false;  // it moves by itself
    // A count, or a mark that a block setting of the gadget table gives.
    constexpr std::uint8_t kGadgets = [] {
        // The mask is built from the table at compile time, so a new block setting there is picked
        // up here by itself.
        std::uint8_t flags = model::BlockState::Limited;
        for (const GadgetRow& row : kGadgetTable)
            flags = static_cast<std::uint8_t>(flags | SettingFlags(row));
        return flags;
    }();
    if ((block.flags & kGadgets) != 0)
        return true;
    return block.allow != 0 && !StartsOnTarget(layout, block.square);
}

}  // namespace

// The par must be the one measured for this same board. With par 7, a solution of 7 moves with a
// block held settles the answer; one of 8 does not, and the next block is tried.
bool ShortestSolutionLeavesBlockAlone(model::Solver& solver, const BoardModel& model, int par,
                                      std::size_t maxStates) {
    for (int i = 0; i < model.board.blockCount; ++i) {
        const model::BlockState& block = model.board.blocks[static_cast<std::size_t>(i)];
        if (!LooksAsIfItMatters(model.layout, block))
            continue;
        // The same board with that block held where it stands: a solution in par moves
        // without it is a shortest solution that leaves it alone.
        model::Board held = model.board;
        held.blocks[static_cast<std::size_t>(i)].allow = 0;
        const model::Solution solution = solver.Solve(model.layout, held, {.maxStates = maxStates});
        if (solution.solved && static_cast<int>(solution.moves.size()) <= par)
            return true;
    }
    return false;
}

bool Breaks(const CandidateBoard& board, const QualityRules& rules, QualityRule rule) {
    const model::LevelStats& stats = board.stats;
    switch (rule) {
        case QualityRule::ParBand:
            return stats.par < rules.minPar || stats.par > rules.maxPar;
        case QualityRule::FirstMoves:
            return stats.optimalFirstMoves.size() > static_cast<std::size_t>(rules.maxFirstMoves);
        case QualityRule::DeadEnds: {
            // With no positions both comparisons below would be 0 against 0, and the board would
            // pass.
            if (stats.reachableStates == 0)
                return true;
            // In whole hundredths, so that the verdict is the same on every build.
            const std::size_t percent100 = stats.deadEndStates * 100;
            // Multiplying out avoids a division: for 200 positions at 30 to 95 percent, 60 to 190
            // dead ends are kept, both ends included.
            return percent100 <
                       static_cast<std::size_t>(rules.minDeadEndPercent) * stats.reachableStates ||
                   percent100 >
                       static_cast<std::size_t>(rules.maxDeadEndPercent) * stats.reachableStates;
        }
        case QualityRule::GadgetNeeded:
            // A board without gadgets keeps this rule, as there is nothing to ask about.
            return !std::all_of(board.gadgets.begin(), board.gadgets.end(), board.needs);
        case QualityRule::UntouchedBlock:
            return ShortestSolutionLeavesBlockAlone(board.solver, board.model, stats.par,
                                                    board.maxStates);
    }
    return false;
}

std::optional<QualityRule> FirstRuleBroken(const CandidateBoard& board, const QualityRules& rules) {
    for (const QualityRule rule : kQualityRules) {
        if (Breaks(board, rules, rule))
            return rule;
    }
    return std::nullopt;
}

void QualityTally::Add(const QualityTally& other) {
    // The slots are indexed by the rule's enum value, so both tallies line up.
    for (std::size_t i = 0; i < rejected.size(); ++i)
        rejected[i] += other.rejected[i];
    judged += other.judged;
    kept += other.kept;
}

}  // namespace glissade
