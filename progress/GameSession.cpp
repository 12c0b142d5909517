/*
 * Holds one player's state, loading each stored part when it is first asked for and handing out
 * the same object from then on. Settings and preferences go to disk before the copy in memory
 * changes, so a write that throws leaves that copy as it was. Questions about levels and gadgets
 * are answered by the catalogue from the save game, so SetCatalogue has to come before them.
 */
#include "progress/GameSession.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "progress/SavedSettings.h"

namespace glissade {

namespace {
constexpr const char* kSaveGameFileName = "gameSave.save";
}

// Reads no file yet; the random numbers are shared so that Attach can give an engine the same
// sequence.
GameSession::GameSession(std::filesystem::path dataFolder, std::optional<std::uint32_t> seed)
    : dataFolder_(std::move(dataFolder)), random_(std::make_shared<engine::Random>(seed)) {}

// The optional is filled once and never reset, so the reference stays good as long as the session
// lives.
SaveGameFile& GameSession::SaveGame() {
    if (!saveGame_)
        saveGame_.emplace(SaveGameFile::Load(dataFolder_ / kSaveGameFileName));
    return *saveGame_;
}

PlayerBests& GameSession::Bests() {
    if (!bests_)
        bests_.emplace(PlayerBests::Load(dataFolder_ / PlayerBests::kFileName));
    return *bests_;
}

MyLevelResults& GameSession::MyResults() {
    if (!myResults_)
        myResults_.emplace(MyLevelResults::Load(dataFolder_ / MyLevelResults::kFileName));
    return *myResults_;
}

DailyRecord& GameSession::Daily() {
    if (!daily_)
        daily_.emplace(DailyRecord::Load(dataFolder_ / DailyRecord::kFileName));
    return *daily_;
}

UserSettings& GameSession::Settings() {
    if (!settings_)
        settings_ = SavedSettings::Load(dataFolder_ / SavedSettings::kFileName);
    return *settings_;
}

void GameSession::SaveSettings(const UserSettings& settings) {
    // `settings` may be the session's own record; take the values before touching it.
    const UserSettings saved = settings;
    SavedSettings::Write(dataFolder_ / SavedSettings::kFileName, saved);
    settings_ = saved;
}

TeachingMarks& GameSession::Teaching() {
    if (!teaching_)
        teaching_.emplace(dataFolder_ / TeachingMarks::kFileName);
    return *teaching_;
}

const PlayerPreferences& GameSession::Preferences() {
    if (!preferences_)
        preferences_ = PreferencesFile::Load(dataFolder_ / PreferencesFile::kFileName);
    return *preferences_;
}

void GameSession::SavePreferences(const PlayerPreferences& preferences) {
    // Copied first, as in SaveSettings, since the argument may be the very reference that
    // Preferences gave out.
    const PlayerPreferences saved = preferences;
    PreferencesFile::Write(dataFolder_ / PreferencesFile::kFileName, saved);
    preferences_ = saved;
}

void GameSession::SetCatalogue(std::shared_ptr<const LevelManager> catalogue) {
    catalogue_ = std::move(catalogue);
}

const LevelManager& GameSession::Catalogue() const {
    if (!catalogue_)
        throw std::logic_error("the session has no level catalogue");
    return *catalogue_;
}

LevelState GameSession::LevelStateFor(const SceneReference& level) {
    return Catalogue().LevelStateFor(level, SaveGame());
}

const SceneReference* GameSession::NextUnlockedLevel(const SceneReference& current) {
    return Catalogue().GetNextUnlockedLevel(current, SaveGame());
}

// Stars are the number of levels completed. A catalogue without an achievement manager unlocks no
// gadget.
bool GameSession::AchievementUnlocked(PuzzleGadget gadget) {
    const auto& achievements = Catalogue().achievementManager;
    return achievements && achievements->AchievementUnlocked(gadget, SaveGame().LevelsCompleted());
}

// The pointer leads into the catalogue's own vector, so it must not be kept beyond the life of
// that catalogue.
const SceneReference* GameSession::ContinueLevel() {
    const LevelManager& catalogue = Catalogue();
    for (const SceneReference& level : catalogue.levels)
        if (LevelStateFor(level) == LevelState::Available)
            return &level;
    const auto& indexes = catalogue.LevelIndexes();
    // This point is reached only when no level is open. A guid the catalogue does not hold is
    // passed over, so the second candidate still gets its turn before the last level is used.
    for (const std::optional<std::string>& guid : {lastPlayed_, Bests().LastCompleted()}) {
        if (!guid)
            continue;
        if (auto it = indexes.find(*guid); it != indexes.end())
            return &catalogue.levels[static_cast<std::size_t>(it->second)];
    }
    return catalogue.levels.empty() ? nullptr : &catalogue.levels.back();
}

// Without an achievement manager the result has a null `current` and a denominator of 0, so check
// `current` before using either.
GadgetProgress GameSession::UnlockProgressCurrent() {
    const auto& achievements = Catalogue().achievementManager;
    return achievements ? achievements->UnlockProgressFor(SaveGame().LevelsCompleted())
                        : GadgetProgress{};
}

void GameSession::Attach(engine::Engine& engine) const {
    engine.UseRandom(random_);
    engine.UseClock(clock_);
}

}  // namespace glissade
