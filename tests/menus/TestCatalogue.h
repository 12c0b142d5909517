#pragma once

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "progress/GameSession.h"
#include "progress/LevelManager.h"

namespace glissade::testing {

// A catalogue of `count` plain levels ("level-0" titled "Level 0" at build index 6, and so
// on) and one gadget for each of `thresholds` (icons "icon-0" and "icon-0-outlined", ...);
// no achievements without thresholds.
inline std::shared_ptr<LevelManager> TestCatalogue(int count,
                                                   const std::vector<int>& thresholds = {}) {
    auto catalogue = std::make_shared<LevelManager>();
    for (int i = 0; i < count; ++i) {
        SceneReference level;
        level.guid = fmt::format("level-{}", i);
        level.levelName = level.guid;
        level.levelTitle = fmt::format("Level {}", i);
        level.levelSceneBuildIndex = 6 + i;
        catalogue->levels.push_back(level);
    }
    if (!thresholds.empty()) {
        auto achievements = std::make_shared<AchievementManager>();
        for (std::size_t i = 0; i < thresholds.size(); ++i) {
            achievements->Achievements.push_back(
                {static_cast<PuzzleGadget>(i), thresholds[i], fmt::format("icon-{}", i),
                 fmt::format("icon-{}-outlined", i), fmt::format("Gadget {}", i),
                 fmt::format("What gadget {} does.", i)});
        }
        catalogue->achievementManager = achievements;
    }
    return catalogue;
}

// The session plays in `catalogue` and has solved the levels at the positions `solved`.
inline void SolveInSession(GameSession& session, std::shared_ptr<const LevelManager> catalogue,
                           const std::vector<int>& solved) {
    session.SetCatalogue(catalogue);
    for (int i : solved)
        session.SaveGame().LevelCompleted(catalogue->levels.at(static_cast<std::size_t>(i)), 4, 10);
}

}  // namespace glissade::testing
