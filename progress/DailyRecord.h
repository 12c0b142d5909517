#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/CalendarDay.h"

namespace glissade {

// The player's daily puzzles and endless runs, kept in "daily.json" in the data folder
// beside the save game (whose format knows nothing of them): the fewest moves each day's
// puzzle was solved in, and the most levels of an endless run.
//
//   {"days": {"2027-01-03": 7, ...}, "endlessBest": 12}
//
// A streak is counted from the days themselves, never kept as a number: a day solved twice
// is one day, and a clock set back or forward changes what today is, never which days were
// solved, so a streak earned comes back with the right date. A damaged file is moved aside
// ("daily.json.damaged-<when>") and play goes on with nothing solved until the next solve.
class DailyRecord {
  public:
    static constexpr const char* kFileName = "daily.json";
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    explicit DailyRecord(std::filesystem::path file);
    static DailyRecord Load(const std::filesystem::path& file);

    // A solve of the day's puzzle in `moves`: its best when fewer than the best so far.
    // Saves the file; gives whether the best went down (or is the first). Throws when the
    // file cannot be written; the record in memory stands.
    bool RecordSolve(engine::CalendarDay day, int moves);
    std::optional<int> Best(engine::CalendarDay day) const;
    bool Solved(engine::CalendarDay day) const { return Best(day).has_value(); }
    int DaysSolved() const { return static_cast<int>(days_.size()); }

    // The days solved in a row that still count on `today`: the run that ends today, or
    // yesterday while today's is still to play; and where the clock stands before days
    // already solved (it was set back), the run that ends at the last of them.
    int Streak(engine::CalendarDay today) const;
    // The longest run of days solved in a row there has been.
    int LongestStreak() const;

    // An endless run that solved `levels` levels: the best when more. Saves the file when
    // it is; gives whether it was.
    bool RecordEndlessRun(int levels);
    int EndlessBest() const { return endlessBest_; }

    const std::filesystem::path& File() const { return file_; }
    void Save() const;
    std::string Encode() const;
    // Throws std::runtime_error for a text that is no record.
    static DailyRecord Decode(const std::string& text, std::filesystem::path file);

  private:
    // Days solved in a row, back from `last` (which counts only when solved).
    int RunEndingAt(int last) const;

    std::filesystem::path file_;
    std::map<int, int> days_;  // day number: fewest moves
    int endlessBest_ = 0;
    bool writable_ = true;
};

}  // namespace glissade
