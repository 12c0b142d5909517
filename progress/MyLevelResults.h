#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace glissade {

// The player's results on levels of their own (made in the editor or kept from a code):
// how often each was solved and in how few moves at best, by the level's guid, kept in
// "my-levels.json" in the data folder. The save game, which knows the catalogue's levels
// only, never hears of them.
//
//   {"levels": {"<level guid>": {"completions": 3, "best": 6}, ...}}
//
// A damaged file is copied aside to "my-levels.damaged-<date>" (the results in it are not
// lost), and play goes on with none until the next completion replaces it.
class MyLevelResults {
  public:
    static constexpr const char* kFileName = "my-levels.json";
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    struct Result {
        int completions = 0;
        int best = 0;  // fewest moves of a completion
    };

    explicit MyLevelResults(std::filesystem::path file);
    // The file's results; none when it is missing, damaged (said in the log, and kept
    // aside) or no regular file.
    static MyLevelResults Load(const std::filesystem::path& file);

    std::optional<Result> Of(const std::string& levelGuid) const;
    // A solve of the level in `moves`: one more completion, and the best when fewer. Saves
    // the file; gives whether the best went down (or is the first). Throws when the file
    // cannot be written; the record in memory stands.
    bool RecordCompletion(const std::string& levelGuid, int moves);
    // Forgets a level (deleted by the player). Saves the file when it knew the level.
    void Forget(const std::string& levelGuid);

    const std::filesystem::path& File() const { return file_; }
    void Save() const;

    std::string Encode() const;
    // Throws std::runtime_error for anything but a file of results.
    static MyLevelResults Decode(const std::string& text, std::filesystem::path file);

  private:
    std::filesystem::path file_;
    std::map<std::string, Result> results_;
    bool writable_ = true;
};

}  // namespace glissade
