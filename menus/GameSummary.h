#pragma once

#include <string>

namespace glissade {

class LevelManager;
class PlayerBests;
class SaveGameFile;

// What a player's game comes to, from the catalogue and the save game: the figures the
// credits open with once the final level is solved.
struct GameSummary {
    int levels = 0;    // in the catalogue
    int solved = 0;    // of them, solved at least once
    int withPar = 0;   // solved levels whose file gives a par
    int atPar = 0;     // of those, solved in no more moves than the par: by the player's best,
                       // as the Progress screen counts, or the first time where no best is kept
    long moves = 0;    // the moves of those first solutions, together
    long seconds = 0;  // every visit to a level of the catalogue, together
    // The last level of the catalogue, the final one, is solved.
    bool finished = false;

    static GameSummary Of(const LevelManager& catalogue, const SaveGameFile& save,
                          const PlayerBests* bests = nullptr);

    // "1 of 121", "121 of 121".
    std::string SolvedText() const;
    // Whole numbers with a comma between thousands: "1,234".
    static std::string CountText(long count);
    // "40 s", "12 min", "3 h 5 min": the minutes rounded down, a few seconds as such.
    static std::string TimeText(long seconds);
};

}  // namespace glissade
