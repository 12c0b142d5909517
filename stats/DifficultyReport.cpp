/*
 * Turns stored figures, one per player and level, into a report on how hard each catalogue level
 * is. The builder sorts each figure into its level's samples as it arrives and tracks how far each
 * player got; finishing then takes medians from the samples and sets the flags. A level's place in
 * the catalogue is its play order and the index that ties samples, furthest levels and report rows
 * together.
 */
#include "stats/DifficultyReport.h"

#include <algorithm>
#include <cmath>

namespace glissade::stats {

std::optional<int> NearestRank(std::vector<int>& values, double p) {
    if (values.empty())
        return std::nullopt;
    const auto n = static_cast<double>(values.size());
    // The small subtraction keeps a product rounded just above a whole number from moving up a
    // rank. Five values at 0.5 give ceil(2.5), rank 3; ten at 0.9 give rank 9.
    auto rank = static_cast<std::size_t>(std::ceil(p * n - 1e-9));
    rank = std::clamp<std::size_t>(rank, 1, values.size());
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(rank - 1);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

ReportBuilder::ReportBuilder(std::vector<CatalogueLevel> catalogue)
    : catalogue_(std::move(catalogue)), samples_(catalogue_.size()) {
    // Should two entries share a name, emplace keeps the first, and the later one gets no figures.
    for (std::size_t i = 0; i < catalogue_.size(); ++i)
        index_.emplace(catalogue_[i].name, i);
}

void ReportBuilder::Add(const StoredFigures& figures) {
    // Heterogeneous lookup is C++20's, but not yet g++ 12's for unordered maps.
    key_.assign(figures.level);
    const auto found = index_.find(key_);
    if (found == index_.end()) {
        ++outside_;
        return;
    }
    if (figures.starts <= 0)
        return;
    const std::size_t i = found->second;
    Samples& s = samples_[i];
    ++s.players;
    if (figures.moves > 0) {
        s.moves.push_back(figures.moves);
        s.seconds.push_back(figures.seconds);
    }
    if (figures.startsToSolve > 0)
        s.startsToSolve.push_back(figures.startsToSolve);
    // Figures may come in any level order, so the stored index only ever moves up.
    const auto [at, fresh] = furthest_.try_emplace(figures.player, i);
    if (!fresh && at->second < i)
        at->second = i;
}

DifficultyReport ReportBuilder::Finish() {
    DifficultyReport report;
    report.players = static_cast<std::int64_t>(furthest_.size());
    report.figuresOutsideCatalogue = outside_;
    report.levels.resize(catalogue_.size());
    for (const auto& [player, furthest] : furthest_)
        ++report.levels[furthest].stoppedHere;
    for (std::size_t i = 0; i < catalogue_.size(); ++i) {
        LevelReport& r = report.levels[i];
        Samples& s = samples_[i];
        r.level = catalogue_[i];
        r.players = s.players;
        r.solved = static_cast<std::int64_t>(s.moves.size());
        r.medianMoves = NearestRank(s.moves, 0.5);
        r.p90Moves = NearestRank(s.moves, 0.9);
        r.medianSeconds = NearestRank(s.seconds, 0.5);
        r.medianStartsToSolve = NearestRank(s.startsToSolve, 0.5);

        // Both margins must be met: par 2 needs a median of 4 (2 + 2, not 3), par 10 needs 15.
        if (r.level.par > 0 && r.solved >= kFewestPlayers && r.medianMoves &&
            *r.medianMoves >= kFarOverParRatio * r.level.par &&
            *r.medianMoves >= r.level.par + kFarOverParMoves)
            r.flags.push_back("far over par");
        if (i > 0) {
            // The previous level's count was filled in by the last pass. With 10 players before, 8
            // or fewer here raise the flag.
            const std::int64_t before = report.levels[i - 1].players;
            if (before >= kFewestPlayers &&
                static_cast<double>(r.players) <= kPlayerDropShare * static_cast<double>(before))
                r.flags.push_back("players drop");
        }
        if (r.medianStartsToSolve &&
            static_cast<std::int64_t>(s.startsToSolve.size()) >= kFewestPlayers &&
            *r.medianStartsToSolve >= kManyRestarts)
            r.flags.push_back("many restarts");
        if (r.players >= kFewestPlayers && r.SolvedShare() < kFewSolveShare)
            r.flags.push_back("few solve");
        // Releases the samples once used, so a builder gives its report only once.
        s = Samples{};
    }
    return report;
}

DifficultyReport BuildReport(StatsStore& store, const std::vector<CatalogueLevel>& catalogue) {
    ReportBuilder builder(catalogue);
    store.ReadFigures([&](const StoredFigures& figures) { builder.Add(figures); });
    return builder.Finish();
}

}  // namespace glissade::stats
