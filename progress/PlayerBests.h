#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "progress/SceneReference.h"

namespace glissade {

// The player's fewest moves for each level they have solved, and the level they solved
// last, kept in "bests.json" in the data folder beside the save game (whose format knows
// nothing of them). Only a completion changes the file, and a level's best only goes down.
//
//   {"bests": {"<level guid>": 6, ...}, "last": "<level guid>"}
//
// A damaged file is copied aside to "bests.damaged.json" (the player's results in it are
// not lost), and play goes on with no bests until the next completion replaces it.
class PlayerBests {
  public:
    static constexpr const char* kFileName = "bests.json";
    // Larger than any real file: a best for every level of a long catalogue.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // No bests, saved to `file`.
    explicit PlayerBests(std::filesystem::path file);

    // The file's bests; none when it is missing, damaged (said in the log, and kept aside)
    // or no regular file.
    static PlayerBests Load(const std::filesystem::path& file);

    // The fewest moves the level was solved in, if it was.
    std::optional<int> Best(const std::string& levelGuid) const;
    // The level solved last (the guid), if any.
    const std::optional<std::string>& LastCompleted() const { return last_; }

    // A solve of the level in `moves`: its best when it is fewer than the best so far, and
    // the level solved last. Saves the file. Gives whether the best went down (or is the
    // first). Throws when the file cannot be written; the record in memory stands.
    bool RecordCompletion(const std::string& levelGuid, int moves);

    // Whether a best counts as at par: solved in par moves or fewer (a level without a par
    // never does).
    static bool AtPar(std::optional<int> best, int par);
    // How many of `levels` the player has solved at par.
    int LevelsAtPar(const std::vector<SceneReference>& levels) const;

    const std::filesystem::path& File() const { return file_; }
    // Writes the file, replacing it atomically. Throws when writing fails, and for a
    // damaged file that could not be kept aside (it is never written over).
    void Save() const;

    // The file's text, and back (throws std::runtime_error for anything else).
    std::string Encode() const;
    static PlayerBests Decode(const std::string& text, std::filesystem::path file);

  private:
    std::filesystem::path file_;
    std::map<std::string, int> bests_;
    std::optional<std::string> last_;
    bool writable_ = true;
};

}  // namespace glissade
