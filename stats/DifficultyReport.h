#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "stats/LevelCatalogue.h"
#include "stats/StatsStore.h"

namespace glissade::stats {

// What makes a level stand out. A figure of fewer than kFewestPlayers players is not
// judged.
inline constexpr std::int64_t kFewestPlayers = 10;
// The median solution this many times par or more, and at least kFarOverParMoves over it
// (one move over a par of one is no sign of a hard level): "far over par".
inline constexpr double kFarOverParRatio = 1.5;
inline constexpr int kFarOverParMoves = 2;
// This share of the level before's players or fewer start the level: "players drop".
inline constexpr double kPlayerDropShare = 0.8;
// The median player starts this often or more before the first solution: "many restarts".
inline constexpr int kManyRestarts = 4;
// Fewer than this share of the players who start the level solve it: "few solve".
inline constexpr double kFewSolveShare = 0.5;

// One catalogue level's figures over every player's latest statistics. The medians and
// percentiles are by nearest rank (the value at rank ceil(p * n) of n in order), so they
// are always figures some player had; none when no player solved the level.
struct LevelReport {
    CatalogueLevel level;
    std::int64_t players = 0;  // players who started it
    std::int64_t solved = 0;   // of those, the ones who solved it
    std::optional<int> medianMoves;
    std::optional<int> p90Moves;
    std::optional<int> medianSeconds;
    // Starts up to and with the one of the first solution.
    std::optional<int> medianStartsToSolve;
    // Players whose furthest level (in play order) this is: where players stop.
    std::int64_t stoppedHere = 0;
    std::vector<std::string> flags;

    double SolvedShare() const {
        return players == 0 ? 0.0 : static_cast<double>(solved) / static_cast<double>(players);
    }
};

struct DifficultyReport {
    std::vector<LevelReport> levels;  // the catalogue's, in play order
    std::int64_t players = 0;         // players with a figure of any catalogue level
    // Figures of levels the catalogue does not hold (an old or a changed level).
    std::int64_t figuresOutsideCatalogue = 0;
};

// Takes figures one at a time, and makes the report of all of them.
class ReportBuilder {
  public:
    explicit ReportBuilder(std::vector<CatalogueLevel> catalogue);
    void Add(const StoredFigures& figures);
    DifficultyReport Finish();

  private:
    struct Samples {
        std::int64_t players = 0;
        std::vector<int> moves, seconds, startsToSolve;
    };
    std::vector<CatalogueLevel> catalogue_;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<Samples> samples_;
    std::unordered_map<std::int64_t, std::size_t> furthest_;
    std::int64_t outside_ = 0;
    std::string key_;
};

// The report of everything in the store. Throws StoreUnavailable.
DifficultyReport BuildReport(StatsStore& store, const std::vector<CatalogueLevel>& catalogue);

// The value at rank ceil(p * n) of the values in order; none of none. Reorders `values`.
std::optional<int> NearestRank(std::vector<int>& values, double p);

}  // namespace glissade::stats
