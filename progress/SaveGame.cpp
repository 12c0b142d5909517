/*
 * Loads the save game lazily and drops it when the folder changes, so references from Current()
 * must not be kept across UseDataFolder().
 */
#include "progress/SaveGame.h"

namespace glissade {

std::unique_ptr<SaveGameFile> SaveGame::current_;
std::filesystem::path SaveGame::folder_ = ".";

SaveGameFile& SaveGame::Current() {
    if (!current_)
        current_ = std::make_unique<SaveGameFile>(SaveGameFile::Load(folder_ / kFileName));
    return *current_;
}

void SaveGame::UseDataFolder(const std::filesystem::path& folder) {
    folder_ = folder;
    current_.reset();
}

}  // namespace glissade
