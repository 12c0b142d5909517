#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "progress/AchievementManager.h"
#include "progress/DailyRecord.h"
#include "progress/LevelManager.h"
#include "progress/LevelState.h"
#include "progress/MyLevelResults.h"
#include "progress/PlayerBests.h"
#include "progress/PlayerPreferences.h"
#include "progress/PuzzleGadget.h"
#include "progress/SaveGameFile.h"
#include "progress/SceneReference.h"
#include "progress/TeachingMarks.h"
#include "progress/UserSettings.h"

namespace engine {
class Engine;
}

namespace glissade {

// Everything one player's run keeps beside its scenes: the save game and the settings of
// one data folder, the level catalogue, the random numbers and the wall clock. Made once
// at start-up and handed to whatever needs it; nothing of it is global, so two sessions
// (tests, testers in parallel) never touch each other's files or random sequence.
class GameSession {
  public:
    explicit GameSession(std::filesystem::path dataFolder,
                         std::optional<std::uint32_t> seed = std::nullopt);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    const std::filesystem::path& DataFolder() const { return dataFolder_; }

    // The save game, read from the data folder on first use and kept for the session
    // (a fresh game when the file is missing or damaged). Its own methods save it.
    SaveGameFile& SaveGame();
    // The player's best results, read from the data folder on first use and kept for the
    // session (none when the file is missing or damaged).
    PlayerBests& Bests();
    // The results on the player's own levels, read on first use likewise.
    MyLevelResults& MyResults();
    // The settings, read on first use; the defaults when missing or damaged.
    UserSettings& Settings();
    // Writes the settings and makes them the session's. Throws when writing fails; the
    // session's settings then stay as they were.
    void SaveSettings(const UserSettings& settings);
    // The player's preferences (preferences.toml), read on first use; the defaults when
    // missing or damaged. Saving writes the file and makes them the session's; it throws
    // when writing fails, and the session's then stay as they were.
    const PlayerPreferences& Preferences();
    void SavePreferences(const PlayerPreferences& preferences);
    // Makes them the session's without writing them (when writing failed: the choice
    // still holds for the run).
    void UsePreferences(const PlayerPreferences& preferences) { preferences_ = preferences; }

    // The daily puzzles solved and the best endless run, read from their own file on
    // first use (none when it is missing or damaged).
    DailyRecord& Daily();

    // What the game has taught this player (cards seen, the first flick made), read from
    // its own file on first use.
    TeachingMarks& Teaching();

    void SetCatalogue(std::shared_ptr<const LevelManager> catalogue);
    bool HasCatalogue() const { return catalogue_ != nullptr; }
    // Throws std::logic_error when no catalogue was set.
    const LevelManager& Catalogue() const;
    // The catalogue's answers for this session's player.
    LevelState LevelStateFor(const SceneReference& level);
    const SceneReference* NextUnlockedLevel(const SceneReference& current);
    bool AchievementUnlocked(PuzzleGadget gadget);
    // The level the home screen's Continue plays: the first open level not yet solved, in
    // play order; when none is left, the level played last (in this run, else the one
    // solved last, else the last of the catalogue). None without levels.
    const SceneReference* ContinueLevel();
    // A level that started in this run, for ContinueLevel.
    void LevelPlayed(const std::string& levelGuid) { lastPlayed_ = levelGuid; }
    GadgetProgress UnlockProgressCurrent();

    // A visit that goes on in a reloaded scene (an undo): the next start of that level
    // is no new start, and its time is measured from the visit's first start.
    struct CarriedVisit {
        std::string levelGuid;
        engine::Clock::TimePoint started;
    };
    void CarryVisitOver(CarriedVisit visit) { carriedVisit_ = std::move(visit); }
    // The carried visit of `levelGuid`, once; any other level's is dropped.
    std::optional<CarriedVisit> TakeCarriedVisit(const std::string& levelGuid) {
        std::optional<CarriedVisit> visit = std::move(carriedVisit_);
        carriedVisit_.reset();
        if (visit && visit->levelGuid != levelGuid)
            visit.reset();
        return visit;
    }

    // Which entrance the next completion dialog plays: they take turns through a run.
    int NextEntranceAnimation() { return entranceAnimation_++; }

    engine::Random& Random() { return *random_; }
    engine::Clock& Clock() { return *clock_; }
    // For what reads the clock on its own, such as the move recorder.
    std::shared_ptr<const engine::Clock> SharedClock() const { return clock_; }
    // Lets an engine that plays in this session draw from its random numbers and clock.
    void Attach(engine::Engine& engine) const;

  private:
    std::filesystem::path dataFolder_;
    std::optional<SaveGameFile> saveGame_;
    std::optional<UserSettings> settings_;
    std::optional<TeachingMarks> teaching_;
    std::optional<PlayerBests> bests_;
    std::optional<MyLevelResults> myResults_;
    std::optional<DailyRecord> daily_;
    std::optional<std::string> lastPlayed_;
    std::optional<PlayerPreferences> preferences_;
    std::shared_ptr<const LevelManager> catalogue_;
    std::shared_ptr<engine::Random> random_;
    std::shared_ptr<engine::Clock> clock_ = std::make_shared<engine::Clock>();
    std::optional<CarriedVisit> carriedVisit_;
    int entranceAnimation_ = 0;
};

}  // namespace glissade
