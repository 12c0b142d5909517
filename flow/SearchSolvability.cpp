/*
 * Judges a position by the block count first and asks the hints' search only when the count does
 * not rule it out, keeping the ticket so LastVerdict can be polled for the answer.
 */
#include "flow/SearchSolvability.h"

#include "flow/LevelHints.h"

namespace glissade {

bool SearchSolvability::StillSolvable(const engine::Scene& scene) const {
    return count_.StillSolvable(scene);
}

ISolvabilityTest::Verdict SearchSolvability::Judge(const engine::Scene& scene) {
    // Cleared first, so an early return can't leave LastVerdict reporting on an older position.
    ticket_ = 0;
    if (!count_.StillSolvable(scene))
        return Verdict::Lost;
    LevelHints* hints = hints_.Get();
    if (!hints)
        return Verdict::Solvable;
    ticket_ = hints->RequestJudgement();
    return ticket_ == 0 ? Verdict::Solvable : LastVerdict();
}

ISolvabilityTest::Verdict SearchSolvability::LastVerdict() const {
    const LevelHints* hints = hints_.Get();
    if (!hints || ticket_ == 0)
        return Verdict::Solvable;
    switch (hints->VerdictFor(ticket_)) {
        case LevelHints::Verdict::Pending:
            return Verdict::Pending;
        case LevelHints::Verdict::Lost:
            return Verdict::Lost;
        case LevelHints::Verdict::Solvable:
            break;
    }
    return Verdict::Solvable;
}

}  // namespace glissade
