/*
 * Turns a level's index into its par and counts the solves and restarts of a run.
 */
#include "progress/EndlessRun.h"

#include <algorithm>

namespace glissade {

// Index 7 gives 3 + 7 / 3 = 5; from index 33 on the par is 14.
int EndlessRun::ParOf(int index) {
    return std::min(kMostPar, kFirstPar + std::max(0, index) / kLevelsAPar);
}

void EndlessRun::Solved() {
    if (over_)
        return;
    ++solved_;
    restarts_ = 0;
}

bool EndlessRun::Restarted() {
    if (!over_ && ++restarts_ >= kRestartsThatEnd)
        over_ = true;
    return over_;
}

}  // namespace glissade
