#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace glissade {

// What the game has already taught this player: the gadget cards they have dismissed and
// whether they have made their first flick. A small text file of the player's own beside
// the save game (the save game's format stays as it is), one mark a line; a missing or
// damaged file teaches everything again, which costs a tap, never progress.
class TeachingMarks {
  public:
    static constexpr const char* kFileName = "teaching.txt";
    // Larger than any honest file: a bigger one is not ours and is read as empty.
    static constexpr std::size_t kMostBytes = 16 * 1024;
    static constexpr std::size_t kMostMarkBytes = 64;

    // The first flick of the game, after which the first level shows no hand.
    static constexpr const char* kFirstFlick = "first-flick";
    // The card that opens the first level of a gadget, by the gadget's name.
    static std::string CardMark(std::string_view gadgetName);

    // Reads the marks of `file` (the data folder's kFileName).
    explicit TeachingMarks(std::filesystem::path file);

    bool Seen(std::string_view mark) const;
    // Keeps the mark and writes the file at once, replacing it atomically. A failed write
    // is logged: the mark still holds for the rest of the session.
    void Mark(std::string_view mark);

    const std::set<std::string, std::less<>>& Marks() const { return marks_; }

  private:
    std::filesystem::path file_;
    std::set<std::string, std::less<>> marks_;
};

}  // namespace glissade
