/*
 * Answers questions about levels from their position in play order, which is looked up by guid.
 * LevelStateFor joins that position with the save game and the gadget thresholds, and both the
 * stage counts and the search for the next level rest on it. The guid and message maps are built
 * at the first query and then kept, so the levels and the message text must be complete before
 * that.
 */
#include "progress/LevelManager.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "progress/SaveGameFile.h"

namespace glissade {

namespace {

// Empty pieces vanish, so "a||b" gives just "a" and "b".
std::vector<std::string> SplitDroppingEmpty(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, separator)) {
        if (!piece.empty())
            pieces.push_back(piece);
    }
    return pieces;
}

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(first, last - first + 1);
}

}  // namespace

const std::map<std::string, int>& LevelManager::LevelIndexes() const {
    if (!levelIndexes_) {
        levelIndexes_.emplace();
        // Should a guid occur twice, the later position wins.
        for (std::size_t i = 0; i < levels.size(); ++i)
            (*levelIndexes_)[levels[i].guid] = static_cast<int>(i);
    }
    return *levelIndexes_;
}

const std::map<std::string, std::string>& LevelManager::LevelCompletionMessages() const {
    if (!levelCompletionMessages_) {
        levelCompletionMessages_.emplace();
        for (const std::string& line : SplitDroppingEmpty(LevelCompletionMessagesAsset, '\n')) {
            const std::vector<std::string> pieces = SplitDroppingEmpty(line, '|');
            if (pieces.empty())
                continue;  // nothing but bars
            const std::string name = Trimmed(pieces[0]);
            std::string message;
            // The message may itself contain bars, so the pieces are joined again: "Ice |
            // Well|done" gives the name "Ice" and the message " Well|done". Only the name is
            // trimmed.
            for (std::size_t i = 1; i < pieces.size(); ++i) {
                if (i > 1)
                    message += '|';
                message += pieces[i];
            }
            // Every level of that name gets the message, and a later line for the same name
            // replaces an earlier one.
            for (const SceneReference& level : levels) {
                if (level.levelName == name)
                    (*levelCompletionMessages_)[level.guid] = message;
            }
        }
    }
    return *levelCompletionMessages_;
}

int LevelManager::IndexOf(const SceneReference& level) const {
    const auto& indexes = LevelIndexes();
    auto it = indexes.find(level.guid);
    if (it == indexes.end())
        throw std::out_of_range("no level with guid " + level.guid);
    return it->second;
}

// The lookup compares guids alone, so a key with nothing else filled in is enough.
const SceneReference& LevelManager::Level(const std::string& guid) const {
    SceneReference key;
    key.guid = guid;
    return levels[static_cast<std::size_t>(IndexOf(key))];
}

// Positions count from 0 and stages from 1: position 11 is in stage 1, position 12 in stage 2.
int LevelManager::StageNumberFor(const SceneReference& level) const {
    return IndexOf(level) / levelsPerStage + 1;
}

// With 30 levels, stage 3 starts at 24 and holds min(12, 6) = 6, while stage 4 would start at 36
// and holds none.
int LevelManager::LevelsInStage(int stageNumber) const {
    const int first = (stageNumber - 1) * levelsPerStage;
    const int count = static_cast<int>(levels.size());
    if (stageNumber < 1 || first >= count)
        return 0;
    return std::min(levelsPerStage, count - first);
}

int LevelManager::LevelsCompleteForStage(int stageNumber, const SaveGameFile& save) const {
    int count = 0;
    for (int k = 0; k < levelsPerStage; ++k) {
        const int index = (stageNumber - 1) * levelsPerStage + k;
        // Skips the places a short last stage leaves open; a stage number out of range ends up
        // with 0.
        if (index < 0 || index >= static_cast<int>(levels.size()))
            continue;
        if (LevelStateFor(levels[static_cast<std::size_t>(index)], save) == LevelState::Completed)
            ++count;
    }
    return count;
}

// A level that needs no gadgets passes even without an achievement manager; one that needs some
// then never does.
bool LevelManager::PlayerMeetsAchievementRequirements(const SceneReference& level,
                                                      int stars) const {
    for (const PuzzleGadget gadget : level.puzzleGadgets) {
        if (!achievementManager || !achievementManager->AchievementUnlocked(gadget, stars))
            return false;
    }
    return true;
}

LevelState LevelManager::LevelStateFor(const SceneReference& level,
                                       const SaveGameFile& save) const {
    // Looked up before anything else, so an unknown level throws even if the save game lists it as
    // completed.
    const int i = IndexOf(level);
    // Tested before the locks, so a solved level stays Completed whatever the thresholds say.
    if (save.IsLevelCompleted(level))
        return LevelState::Completed;
    if (!PlayerMeetsAchievementRequirements(level, save.LevelsCompleted()))
        return LevelState::Locked;
    // Until a first level is solved, only the one at position 0 can be open.
    if (i >= 1 && save.LevelsCompleted() == 0)
        return LevelState::Locked;
    return LevelState::Available;
}

const SceneReference* LevelManager::GetNextUnlockedLevel(const SceneReference& current,
                                                         const SaveGameFile& save) const {
    const int i = IndexOf(current);
    const int count = static_cast<int>(levels.size());
    // Searches from the level after `current` to the end, then from the start up to it. With 5
    // levels and `current` at 2 the order is 3, 4, 0, 1; `current` itself is not considered.
    for (int k = i + 1; k < count; ++k) {
        if (LevelStateFor(levels[static_cast<std::size_t>(k)], save) == LevelState::Available) {
            return &levels[static_cast<std::size_t>(k)];
        }
    }
    for (int k = 0; k < i; ++k) {
        if (LevelStateFor(levels[static_cast<std::size_t>(k)], save) == LevelState::Available) {
            return &levels[static_cast<std::size_t>(k)];
        }
    }
    // With no other level open, the following one is given whatever its state, so the result may
    // be completed or locked; after the last level it is null.
    return i + 1 < count ? &levels[static_cast<std::size_t>(i + 1)] : nullptr;
}

}  // namespace glissade
