#pragma once

#include <filesystem>
#include <memory>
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

    // The file's contents, or a new game when it is missing, damaged or foreign. A damaged
    // or foreign file is first set aside as "gameSave.save.damaged-<date>", and the warning
    // says so; what is no regular file (a folder, a FIFO) is left where it is.
    static SaveGameFile Load(const std::filesystem::path& saveLocation);
    // The statistics as comma-separated lines for the log server.
    std::string CSV() const;

    const std::filesystem::path& SaveLocation() const { return saveLocation_; }
    // Writes the file, replacing it atomically. Another run on the same data folder may have
    // saved since this one read the file: under the folder's lock, the file is read again
    // and its progress merged into this game before it is written (see Merge in the source
    // for what that means for each figure). A damaged file found there is set aside first.
    // Throws when writing fails or a damaged file cannot be set aside; the progress is then
    // kept in memory, for the next save.
    void Save();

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
    // Saves, merged with the file on disk or (after a reset) replacing it.
    void Store(bool merge);
    // This game's figures alone, for base_.
    std::shared_ptr<const SaveGameFile> Snapshot() const;

    std::filesystem::path saveLocation_;
    // The file as this run last read or wrote it; null when it had none. What this game has
    // beyond it is this run's own work, which a merge adds to what another run saved.
    std::shared_ptr<const SaveGameFile> base_;
};

}  // namespace glissade
