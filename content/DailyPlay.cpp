/*
 * Records a solve of the day's puzzle in the session's daily record and reads the streak and best
 * back for the completion texts, so Solved has to run first. Without a session nothing is recorded
 * and the texts fall back.
 */
#include "content/DailyPlay.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "flow/BuildIndex.h"
#include "progress/GameSession.h"

namespace glissade {

DailyPlay::DailyPlay(std::shared_ptr<GameSession> session, engine::CalendarDay day, int par)
    : session_(std::move(session)), day_(day), par_(par) {}

void DailyPlay::Solved(int moves) {
    if (!session_)
        return;
    // A failed save is logged and play goes on.
    try {
        session_->Daily().RecordSolve(day_, moves);
    } catch (const std::exception& e) {
        engine::log::Error("the daily puzzle's solve could not be saved: {}", e.what());
    }
}

int DailyPlay::TakeNext() {
    return kHomeBuildIndex;
}

std::string DailyPlay::CompletionMessage() const {
    const int streak = session_ ? session_->Daily().Streak(day_) : 0;
    return streak > 1
               ? fmt::format("The daily puzzle of {}: {} days in a row!", day_.LongText(), streak)
               : fmt::format("The daily puzzle of {} is solved.", day_.LongText());
}

std::string DailyPlay::CompletionBest() const {
    const std::optional<int> best = session_ ? session_->Daily().Best(day_) : std::nullopt;
    // A best of 7 on par 6 reads "Best 7 - par 6".
    return best ? fmt::format("Best {} - par {}", *best, par_) : std::string();
}

}  // namespace glissade
