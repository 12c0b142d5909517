/*
 * Adds up one pass over the catalogue's levels against the save game, and formats the resulting
 * figures as text. Time counts for every catalogue level, while moves and par count just for
 * solved ones. Negative stored values are taken as 0, so they cannot lower a total.
 */
#include "menus/GameSummary.h"

#include <fmt/format.h>

#include <algorithm>

#include "progress/LevelManager.h"
#include "progress/PlayerBests.h"
#include "progress/SaveGameFile.h"

namespace glissade {

GameSummary GameSummary::Of(const LevelManager& catalogue, const SaveGameFile& save,
                            const PlayerBests* bests) {
    GameSummary summary;
    summary.levels = static_cast<int>(catalogue.levels.size());
    for (const SceneReference& level : catalogue.levels) {
        summary.seconds += std::max(0, save.totalSecondsOnLevel.ValueOr(level.guid, 0));
        if (!save.IsLevelCompleted(level))
            continue;
        ++summary.solved;
        const int moves = std::max(0, save.movesToCompleteLevel.ValueOr(level.guid, 0));
        summary.moves += moves;
        if (level.par > 0) {
            ++summary.withPar;
            // The player's best, as the Progress screen counts; without one, the first
            // solution, and one the file has no moves for (an older save) as not known.
            std::optional<int> best = bests ? bests->Best(level.guid) : std::nullopt;
            // Zero moves means unknown here, so best stays empty rather than passing as a solution
            // in 0 moves, which would beat any par.
            if (!best && moves > 0)
                best = moves;
            if (PlayerBests::AtPar(best, level.par))
                ++summary.atPar;
        }
    }
    // The emptiness test must come first, since back() on an empty list is undefined. Earlier
    // levels may still be unsolved when this is true.
    summary.finished = !catalogue.levels.empty() && save.IsLevelCompleted(catalogue.levels.back());
    return summary;
}

std::string GameSummary::SolvedText() const {
    return fmt::format("{} of {}", solved, levels);
}

std::string GameSummary::CountText(long count) {
    const std::string digits = std::to_string(count < 0 ? -count : count);
    std::string text = count < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one with
        // 6 left and one with 3 left, giving 1,234,567. The test on i keeps 123 from starting with
        // a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

std::string GameSummary::TimeText(long seconds) {
    seconds = std::max(0L, seconds);
    if (seconds < 60)
        return fmt::format("{} s", seconds);
    const long minutes = seconds / 60;
    if (minutes < 60)
        return fmt::format("{} min", minutes);
    // For example, 11100 seconds are 185 minutes, shown as 3 h 5 min; a full hour reads 1 h 0 min.
    return fmt::format("{} h {} min", minutes / 60, minutes % 60);
}

}  // namespace glissade
