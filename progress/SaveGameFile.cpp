/*
 * Tracks progress in memory and moves it to and from disk. Level events update maps keyed by guid;
 * completing a level, moving the menu's scroll position and resetting also write the file, while
 * starting or leaving a level does not. Loading either decodes the whole file or falls back to a
 * new game, so callers always receive a usable object.
 */
#include "progress/SaveGameFile.h"

#include <fmt/format.h>

#include "Version.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/io/Device.h"
#include "engine/io/Files.h"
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
    Save();
}

void SaveGameFile::Save() const {
    engine::WriteFileAtomic(saveLocation_, EncodeSaveGameFile(*this));
}

SaveGameFile SaveGameFile::Load(const std::filesystem::path& saveLocation) {
    // A damaged file must never cost the player a start: play on with a new game, and
    // leave the file alone until the next save replaces it. No file is a first run.
    SaveGameFile fresh(saveLocation);
    const engine::FileRead read =
        engine::ReadFileLimited(saveLocation, engine::nrbf::ReadLimits{}.maxBytes);
    // A first run is expected and gets no warning, unlike the failures below.
    if (read.error == engine::FileReadError::Missing)
        return fresh;
    if (!read.Ok()) {
        engine::log::Warning("{} {}; starting a new game", saveLocation.string(), read.Describe());
        return fresh;
    }
    // Decoding builds a separate object, so a failure halfway through leaves `fresh` untouched.
    try {
        return DecodeSaveGameFile(read.bytes, saveLocation);
    } catch (const std::exception& e) {
        engine::log::Warning("{} is unreadable ({}); starting a new game", saveLocation.string(),
                             engine::Printable(e.what()));
        return fresh;
    }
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
