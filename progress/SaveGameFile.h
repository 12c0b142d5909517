#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "progress/OrderedMap.h"
#include "progress/SceneReference.h"

namespace glissade {

// The player's progress: completed levels, statistics per level, an anonymous user id
// and the level menu's scroll position. Kept in "gameSave.save" in the data folder.
class SaveGameFile {
  public:
    std::string userID;
    OrderedSet completedLevels;
    OrderedMap<std::string> levelNames;
    OrderedMap<int> startsForLevel;
    OrderedMap<int> movesToCompleteLevel;
    OrderedMap<int> secondsToCompleteLevel;
    OrderedMap<int> totalSecondsOnLevel;
    std::optional<float> levelMenuScrollPosition;

    // A new game that saves to `saveLocation`.
    explicit SaveGameFile(std::filesystem::path saveLocation);

    int LevelsCompleted() const { return static_cast<int>(completedLevels.Size()); }
    std::optional<float> LevelMenuScrollPosition() const { return levelMenuScrollPosition; }
    // Also saves the file.
    void SetLevelMenuScrollPosition(std::optional<float> position);

    bool IsLevelCompleted(const SceneReference& scene) const;
    void LevelStarted(const SceneReference& scene);
    void LevelExited(const SceneReference& scene, int secondsSinceReset);
    // Records a first completion and saves.
    void LevelCompleted(const SceneReference& scene, int moveCount, int secondsSinceReset);
    // A new game (and a new user id), saved at once.
    void Reset();

    // The file's contents, or a new game when it is missing, damaged or foreign.
    static SaveGameFile Load(const std::filesystem::path& saveLocation);
    // The statistics as comma-separated lines for the log server.
    std::string CSV() const;

    const std::filesystem::path& SaveLocation() const { return saveLocation_; }
    // Writes the file, replacing it atomically. Throws when writing fails.
    void Save() const;

    friend bool operator==(const SaveGameFile& a, const SaveGameFile& b) {
        return a.userID == b.userID && a.completedLevels == b.completedLevels &&
               a.levelNames == b.levelNames && a.startsForLevel == b.startsForLevel &&
               a.movesToCompleteLevel == b.movesToCompleteLevel &&
               a.secondsToCompleteLevel == b.secondsToCompleteLevel &&
               a.totalSecondsOnLevel == b.totalSecondsOnLevel &&
               a.levelMenuScrollPosition == b.levelMenuScrollPosition;
    }

  private:
    void Initialize();
    std::filesystem::path saveLocation_;
};

}  // namespace glissade
