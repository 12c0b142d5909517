#pragma once

#include <filesystem>
#include <memory>

#include "progress/SaveGameFile.h"

namespace glissade {

// The one save game of the run, loaded from the data folder on first use.
class SaveGame {
  public:
    static SaveGameFile& Current();
    // Where the save game lives; forgets a save game already loaded from elsewhere.
    static void UseDataFolder(const std::filesystem::path& folder);
    static constexpr const char* kFileName = "gameSave.save";

  private:
    static std::unique_ptr<SaveGameFile> current_;
    static std::filesystem::path folder_;
};

}  // namespace glissade
