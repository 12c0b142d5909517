#pragma once

// The player's own levels: level files in the data folder's `levels/`, in the shipped
// format (with `par`), one file a level, named after the level. What the editor saves, what
// "My levels" lists, and where a level kept from a code goes. Their results are kept apart
// (progress/MyLevelResults.h); the catalogue's save game never sees them.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/LevelFile.h"

namespace glissade {

class MyLevels {
  public:
    static constexpr const char* kFolderName = "levels";
    // More than a player makes: a folder beyond it is listed this far.
    static constexpr std::size_t kMostFiles = 1000;

    // The levels of `dataFolder`/levels; `schemeCount` as for any level file.
    MyLevels(const std::filesystem::path& dataFolder, int schemeCount);

    const std::filesystem::path& Folder() const { return folder_; }

    struct Listing {
        std::vector<LevelData> levels;     // by title, then file name
        std::vector<std::string> refused;  // one message a file that is no level to play
    };
    // Every level file of the folder (none when there is no folder). A file that does not
    // read as a level is left out with one message, with its line and column; what is no
    // regular file (a folder, a link, a device) is left out with a message too.
    Listing List() const;

    // The level of that guid, if a file of the folder holds it.
    std::optional<LevelData> Find(const std::string& guid) const;

    // A kept level that is the same level as `level` (the same code), whatever its guid: a
    // code opened again, or the player's own level come back from a friend.
    std::optional<LevelData> FindSame(const LevelData& level) const;

    // Saves the level: over its own file when the folder holds one of its guid, else in a new
    // file named after the level (`name.toml`, `name-2.toml`, ... where that is taken).
    // The level must read back as a level to play. Gives the level as saved. Throws
    // ContentError for a level that does not read back, std::runtime_error when the file
    // cannot be written.
    LevelData Save(const LevelData& level);
    // A new title (and the name and file that follow it); gives the level as saved.
    LevelData Rename(const std::string& guid, const std::string& title);
    // A copy with a new guid, titled "<title> (copy)"; gives the copy as saved.
    LevelData Duplicate(const std::string& guid);
    // Removes the level's file; gives whether there was one.
    bool Delete(const std::string& guid);

  private:
    // The file holding the guid, if any.
    std::optional<LevelData> Holding(const std::string& guid) const;
    std::filesystem::path FreeFileFor(const std::string& name) const;
    LevelData Write(LevelData level, const std::filesystem::path& file);

    std::filesystem::path folder_;
    int schemeCount_;
};

}  // namespace glissade
