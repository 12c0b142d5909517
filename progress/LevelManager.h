#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "progress/AchievementManager.h"
#include "progress/LevelState.h"
#include "progress/SceneReference.h"

namespace glissade {

class SaveGameFile;

// The levels in play order, grouped into stages of twelve, and the rules that decide
// which of them the player may play.
class LevelManager {
  public:
    static constexpr int levelsPerStage = 12;

    std::vector<SceneReference> levels;
    std::shared_ptr<const AchievementManager> achievementManager;
    std::string LevelCompletionMessagesAsset;  // lines of "levelName|message"

    // guid -> position in `levels`, built on first use.
    const std::map<std::string, int>& LevelIndexes() const;
    // guid -> completion message, built on first use.
    const std::map<std::string, std::string>& LevelCompletionMessages() const;

    // These throw std::out_of_range for a guid that is not in `levels`. The player's
    // progress is the session's save game (GameSession gives the same answers for its own).
    const SceneReference& Level(const std::string& guid) const;
    int StageNumberFor(const SceneReference& level) const;
    LevelState LevelStateFor(const SceneReference& level, const SaveGameFile& save) const;
    // The level to offer after `current`, or none.
    const SceneReference* GetNextUnlockedLevel(const SceneReference& current,
                                               const SaveGameFile& save) const;

    int LevelsCompleteForStage(int stageNumber, const SaveGameFile& save) const;
    // How many levels the stage really holds: twelve, fewer for the last stage, none for a
    // stage past the end.
    int LevelsInStage(int stageNumber) const;
    int StageCount() const {
        return (static_cast<int>(levels.size()) + levelsPerStage - 1) / levelsPerStage;
    }

  private:
    int IndexOf(const SceneReference& level) const;
    bool PlayerMeetsAchievementRequirements(const SceneReference& level, int stars) const;

    mutable std::optional<std::map<std::string, int>> levelIndexes_;
    mutable std::optional<std::map<std::string, std::string>> levelCompletionMessages_;
};

}  // namespace glissade
