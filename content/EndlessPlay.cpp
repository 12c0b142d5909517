/*
 * Passes the level controller's calls on to GeneratedLevels, which holds the run; no state of the
 * run is kept here, and the best count is read from the session.
 */
#include "content/EndlessPlay.h"

#include <fmt/format.h>

#include "content/GeneratedLevels.h"
#include "flow/BuildIndex.h"
#include "progress/GameSession.h"

namespace glissade {

EndlessPlay::EndlessPlay(std::shared_ptr<GameSession> session,
                         std::shared_ptr<GeneratedLevels> levels)
    : session_(std::move(session)), levels_(std::move(levels)) {}

void EndlessPlay::Solved(int) {
    levels_->EndlessSolved();
}

bool EndlessPlay::Restarted() {
    EndlessRun* run = levels_->Run();
    // True from the run means this restart ends it; with no run at all the answer is the same.
    if (!run || run->Restarted()) {
        levels_->EndEndlessRun();
        return false;
    }
    return true;
}

void EndlessPlay::Left() {
    levels_->EndEndlessRun();
}

bool EndlessPlay::NextReady() const {
    // Without a run there is no level to wait for, so Next must not stay blocked; TakeNext goes
    // home when it gets no level.
    return levels_->EndlessReady() || !levels_->Run();
}

int EndlessPlay::TakeNext() {
    return levels_->TakeNextEndless() ? kEndlessBuildIndex : kHomeBuildIndex;
}

std::string EndlessPlay::CompletionMessage() const {
    const EndlessRun* run = levels_->Run();
    const int solved = run ? run->LevelsSolved() : 0;
    return fmt::format("{} level{} of the run solved. Next: par {}.", solved,
                       solved == 1 ? "" : "s", EndlessRun::ParOf(solved));
}

std::string EndlessPlay::CompletionBest() const {
    const int best = session_ ? session_->Daily().EndlessBest() : 0;
    return fmt::format("Best run {} level{}", best, best == 1 ? "" : "s");
}

}  // namespace glissade
