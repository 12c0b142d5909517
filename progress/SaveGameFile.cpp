#include "progress/SaveGameFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <system_error>

#include "Version.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/io/Device.h"
#include "engine/io/Files.h"
#include "engine/io/FolderLock.h"
#include "engine/serialization/Nrbf.h"
#include "progress/SaveGameFileFormat.h"

namespace glissade {

SaveGameFile::SaveGameFile(std::filesystem::path saveLocation)
    : saveLocation_(std::move(saveLocation)) {
    Initialize();
}

// Leaves the save location alone, so Reset() overwrites the same file.
void SaveGameFile::Initialize() {
    userID = engine::NewGuid();
    completedLevels.Clear();
    levelNames.Clear();
    startsForLevel.Clear();
    movesToCompleteLevel.Clear();
    secondsToCompleteLevel.Clear();
    totalSecondsOnLevel.Clear();
    levelMenuScrollPosition.reset();
}

void SaveGameFile::SetLevelMenuScrollPosition(std::optional<float> position) {
    levelMenuScrollPosition = position;
    Save();
}

bool SaveGameFile::IsLevelCompleted(const SceneReference& scene) const {
    return completedLevels.Contains(scene.guid);
}

// Changes memory only; the count reaches the disk with the next Save(). The name recorded here is
// also what gives the level its line in CSV().
void SaveGameFile::LevelStarted(const SceneReference& scene) {
    levelNames.Set(scene.guid, scene.levelName);
    startsForLevel.Set(scene.guid, startsForLevel.ValueOr(scene.guid, 0) + 1);
}

// Adds up over visits: leaving after 30 seconds and later after 45 gives 75.
void SaveGameFile::LevelExited(const SceneReference& scene, int secondsSinceReset) {
    totalSecondsOnLevel.Set(scene.guid,
                            totalSecondsOnLevel.ValueOr(scene.guid, 0) + secondsSinceReset);
}

void SaveGameFile::LevelCompleted(const SceneReference& scene, int moveCount,
                                  int secondsSinceReset) {
    // Adding a guid that is already present changes nothing, so repeats do not raise
    // LevelsCompleted(). The two values below are overwritten on each call.
    completedLevels.Add(scene.guid);
    movesToCompleteLevel.Set(scene.guid, moveCount);
    secondsToCompleteLevel.Set(scene.guid, secondsSinceReset);
    Save();
}

void SaveGameFile::Reset() {
    Initialize();
    Store(false);
}

namespace {

int SaturatingSum(int a, long long b) {
    const long long sum = a + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// Lays this run's progress (`ours`) over what another run on the same data folder saved
// meanwhile (`disk`, the file as it is now). `base` is the file as this run last read or
// wrote it (null when it had none): what `ours` has beyond it is this run's own work, and
// the rest is already in the file or was taken back there by a reset. Field by field:
// - userID: the file's. A game reset by the other run is the player's game now, and this
//   run's work since goes on in it; two first runs end up as one player.
// - completedLevels: the file's and every level this run completed since `base`; a
//   completion is only ever taken back by a reset.
// - movesToCompleteLevel, secondsToCompleteLevel: the figures of a level's first
//   completion: the file's when it has that level completed already, else this run's.
// - startsForLevel, totalSecondsOnLevel: running totals: the file's, plus what this run
//   added to them since `base` (both runs' starts count, neither twice).
// - levelNames: the file's, and this run's for the levels the file does not name.
// - levelMenuScrollPosition: where the player last left the menu: this run's when it moved
//   it since `base`, else the file's.
void Merge(SaveGameFile& ours, const SaveGameFile& disk, const SaveGameFile* base) {
    const SaveGameFile empty(ours.SaveLocation());
    const SaveGameFile& before = base ? *base : empty;
    SaveGameFile merged = disk;

    for (const std::string& level : ours.completedLevels.Items()) {
        if (before.completedLevels.Contains(level) || merged.completedLevels.Contains(level))
            continue;
        merged.completedLevels.Add(level);
        if (const int* moves = ours.movesToCompleteLevel.Find(level))
            merged.movesToCompleteLevel.Set(level, *moves);
        if (const int* seconds = ours.secondsToCompleteLevel.Find(level))
            merged.secondsToCompleteLevel.Set(level, *seconds);
    }
    const auto addTotals = [](OrderedMap<int>& into, const OrderedMap<int>& mine,
                              const OrderedMap<int>& was) {
        for (const auto& [level, value] : mine.Entries()) {
            // A hostile file may hold any figure: no sum here may overflow.
            const long long added = static_cast<long long>(value) - was.ValueOr(level, 0);
            if (added > 0)
                into.Set(level, SaturatingSum(into.ValueOr(level, 0), added));
        }
    };
    addTotals(merged.startsForLevel, ours.startsForLevel, before.startsForLevel);
    addTotals(merged.totalSecondsOnLevel, ours.totalSecondsOnLevel, before.totalSecondsOnLevel);
    for (const auto& [level, name] : ours.levelNames.Entries()) {
        if (!merged.levelNames.Contains(level))
            merged.levelNames.Set(level, name);
    }
    if (ours.levelMenuScrollPosition != before.levelMenuScrollPosition)
        merged.levelMenuScrollPosition = ours.levelMenuScrollPosition;

    ours.userID = merged.userID;
    ours.completedLevels = merged.completedLevels;
    ours.levelNames = merged.levelNames;
    ours.startsForLevel = merged.startsForLevel;
    ours.movesToCompleteLevel = merged.movesToCompleteLevel;
    ours.secondsToCompleteLevel = merged.secondsToCompleteLevel;
    ours.totalSecondsOnLevel = merged.totalSecondsOnLevel;
    ours.levelMenuScrollPosition = merged.levelMenuScrollPosition;
}

// What a stored file holds, or nothing. A regular file that is no readable save game is set
// aside before anything can replace it, and `warn` told where it went; when it cannot be
// moved, `warn` hears that and the file stays (and nothing replaces it: see Store). What is
// no regular file stays as it is: `warn` hears of it when `sayNotRegular` (a save leaves it
// to the write, which refuses it and says why).
struct Stored {
    std::optional<SaveGameFile> game;
    bool damagedInPlace = false;  // damaged, and still where it was
};

Stored ReadStored(const std::filesystem::path& location, bool sayNotRegular,
                  const std::function<void(const std::string& problem)>& warn) {
    Stored stored;
    const engine::FileRead read =
        engine::ReadFileLimited(location, engine::nrbf::ReadLimits{}.maxBytes);
    if (read.error == engine::FileReadError::Missing)
        return stored;
    if (read.error == engine::FileReadError::NotRegularFile) {
        if (sayNotRegular)
            warn(fmt::format("{} {}", location.string(), read.Describe()));
        return stored;
    }
    std::string problem;
    if (read.Ok()) {
        try {
            stored.game.emplace(DecodeSaveGameFile(read.bytes, location));
            return stored;
        } catch (const std::exception& e) {
            problem = fmt::format("{} is unreadable ({})", location.string(),
                                  engine::Printable(e.what()));
        }
    } else {
        problem = fmt::format("{} {}", location.string(), read.Describe());
    }
    try {
        const std::filesystem::path aside = engine::SetAside(location, "damaged");
        warn(fmt::format("{}; it is kept as {}", problem, aside.string()));
    } catch (const std::exception& e) {
        stored.damagedInPlace = true;
        warn(fmt::format("{}; it cannot be set aside ({}), so it is left as it is", problem,
                         e.what()));
    }
    return stored;
}

}  // namespace

std::shared_ptr<const SaveGameFile> SaveGameFile::Snapshot() const {
    auto copy = std::make_shared<SaveGameFile>(*this);
    copy->base_.reset();
    return copy;
}

void SaveGameFile::Save() {
    Store(true);
}

void SaveGameFile::Store(bool merge) {
    const engine::FolderLock lock(saveLocation_.parent_path());
    const Stored stored = ReadStored(saveLocation_, false, [&](const std::string& problem) {
        engine::log::Warning("{}; the game in play is saved in its place", problem);
    });
    if (stored.damagedInPlace) {
        throw std::system_error(std::make_error_code(std::errc::file_exists),
                                fmt::format("{} is damaged and cannot be set aside, so it is not "
                                            "replaced",
                                            saveLocation_.string()));
    }
    if (merge && stored.game) {
        Merge(*this, *stored.game, base_.get());
        // From here on, what is beyond the file as it is now is this run's: a failed write
        // below must not count the other run's work a second time at the next save.
        base_ = stored.game->Snapshot();
    }
    engine::WriteFileAtomic(saveLocation_, EncodeSaveGameFile(*this));
    base_ = Snapshot();
}

SaveGameFile SaveGameFile::Load(const std::filesystem::path& saveLocation) {
    // A damaged file must never cost the player a start, nor the file: play on with a new
    // game, the file kept aside. No file is a first run.
    const engine::FolderLock lock(saveLocation.parent_path());
    Stored stored = ReadStored(saveLocation, true, [](const std::string& problem) {
        engine::log::Warning("{}; starting a new game", problem);
    });
    if (!stored.game)
        return SaveGameFile(saveLocation);
    stored.game->base_ = stored.game->Snapshot();
    return std::move(*stored.game);
}

std::string SaveGameFile::CSV() const {
    std::string text;
    text += fmt::format("_Device, {}\n", engine::DeviceModel());
    text += fmt::format("_AppVersion, {}\n", kApplicationVersion);
    text += fmt::format("_User, {}\n", userID);
    // Lines follow the order in which levels were first started. A level with no entry in one of
    // the count maps, such as one never completed, shows 0 there.
    for (const auto& [guid, name] : levelNames.Entries()) {
        text += fmt::format("'{}', {}, {}, {}, {}\n", name, startsForLevel.ValueOr(guid, 0),
                            movesToCompleteLevel.ValueOr(guid, 0),
                            secondsToCompleteLevel.ValueOr(guid, 0),
                            totalSecondsOnLevel.ValueOr(guid, 0));
    }
    return text;
}

}  // namespace glissade
