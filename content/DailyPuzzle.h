#pragma once

// The puzzle of the day: a pure function of the date (UTC), so that everyone playing on the
// same day, in the window or in the browser, gets the same board byte for byte. The week
// sets the difficulty (Monday short, Sunday long) and a fixed rotation over the gadgets the
// kind of board.

#include <optional>
#include <string>
#include <vector>

#include "content/BoardSearch.h"
#include "engine/core/CalendarDay.h"
#include "progress/AchievementManager.h"

namespace glissade {

struct ParBand {
    int least = 0;
    int most = 0;
    friend bool operator==(const ParBand&, const ParBand&) = default;
};

// The par band of a weekday (0 Monday to 6 Sunday): 4 to 6 on Monday, up to 10 to 14 on
// Sunday.
ParBand DailyParBand(int weekday);

// The gadgets of a day's board, from a rotation over every kind but the final level's.
std::vector<PuzzleGadget> DailyGadgets(engine::CalendarDay day);

// The search that makes a day's board.
BoardRequest DailyRequest(engine::CalendarDay day, int schemeCount);

struct DailyLevel {
    engine::CalendarDay day;
    std::string text;  // the level file
    int par = 0;
    std::vector<PuzzleGadget> gadgets;
};

// The day's level from a finished search of DailyRequest(day); nothing when it found no
// board.
std::optional<DailyLevel> DailyLevelFrom(const BoardSearch& search, engine::CalendarDay day);

// Makes the day's level at once (a search to its end, with `helpers` threads besides the
// caller's).
std::optional<DailyLevel> MakeDailyLevel(engine::CalendarDay day, int schemeCount, int helpers = 0);

// The helper threads a search on this machine may take: the cores but one, at most 3.
int SearchHelpers();

// The level's guid, name and title, the same for everyone.
std::string DailyGuid(engine::CalendarDay day);
std::string DailyLevelName(engine::CalendarDay day);

// The stage whose levels open the first gadget of `gadgets` the player holds too few stars
// for (stages of `levelsPerStage`, counted from 1), or none when every one is unlocked.
std::optional<int> StageThatUnlocks(const std::vector<PuzzleGadget>& gadgets,
                                    const AchievementManager& achievements, int stars,
                                    int levelsPerStage);

}  // namespace glissade

namespace glissade {

// What is wrong with a day's level, measured afresh from its text: it loads as a level to
// play, is the day's (name, guid, gadgets), its par is the solver's and in the day's band,
// and it keeps the quality rules (first moves, dead ends, no vortex loop, no block left
// alone, every gadget needed). Empty when nothing is.
std::vector<std::string> DailyLevelProblems(const DailyLevel& level, int schemeCount);

}  // namespace glissade
