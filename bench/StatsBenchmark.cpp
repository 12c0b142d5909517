// The statistics collector: the difficulty report of 100,000 players (read from a SQLite
// file, worked out, and written as the page and the CSV), and a post kept on SQLite.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "stats/DifficultyReport.h"
#include "stats/LevelCatalogue.h"
#include "stats/ReportPage.h"
#include "stats/SqliteStore.h"

namespace glissade::stats {
namespace {

// mkdtemp makes a new folder under /tmp with a name no other run has, so a benchmark begins with
// no database from an earlier one. The caller removes it when its timing is done.
std::filesystem::path TemporaryFolder() {
    char pattern[] = "/tmp/glissade-stats-bench-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("no temporary folder");
    // mkdtemp has written the real name over the X's in place, which is why the pattern is a
    // writable array and not a pointer to a literal. The path returned holds its own copy.
    return pattern;
}

// `players` made-up players, each through the catalogue from its first level until
// leaving it (8% at each level after), written straight into the store's tables in one transaction.
void Fill(const std::filesystem::path& file, const std::vector<CatalogueLevel>& levels,
          int players) {
    { SqliteStore make(file); }
    // The store above has been opened and closed again in its own scope, so its tables are there
    // before the inserts below are prepared on a second, plain connection.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* player = nullptr;
    sqlite3_stmt* post = nullptr;
    sqlite3_stmt* figures = nullptr;
    // One number ties the three tables together: the posts statement uses ?1 as both its id and
    // its player, and the figures statement repeats ?1 in its last column. Player 7 thus owns post
    // 7, and the figures of player 7 point to it.
    sqlite3_prepare_v2(db, "INSERT INTO players (id, uuid) VALUES (?1, ?2)", -1, &player, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO posts (id, player, device, app_version, body) VALUES (?1, ?1, "
                       "'bench', '0.1.0', 'made up')",
                       -1, &post, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO figures VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?1)", -1,
                       &figures, nullptr);
    // The fixed seed gives the same made-up players on every run with the same standard library,
    // so timings can be compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (int p = 1; p <= players; ++p) {
        const std::string uuid = "player-" + std::to_string(p);
        sqlite3_bind_int(player, 1, p);
        // SQLite must copy this text, because uuid dies at the end of the pass. Level names are
        // bound without a copy further down, as the catalogue outlives the statement.
        sqlite3_bind_text(player, 2, uuid.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(player);
        sqlite3_reset(player);
        sqlite3_bind_int(post, 1, p);
        sqlite3_step(post);
        sqlite3_reset(post);
        for (const CatalogueLevel& level : levels) {
            // Comparing addresses spares the first level from the draw, so every player has at
            // least one row of figures. The twelfth level is reached by about 0.92^11, or 40%, of
            // them.
            if (&level != &levels.front() && chance(random) < 0.08)
                break;
            const int starts = 1 + static_cast<int>(random() % 4);
            const bool solved = chance(random) > 0.1;
            sqlite3_bind_int(figures, 1, p);
            sqlite3_bind_text(figures, 2, level.name.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(figures, 3, starts);
            // An unsolved level keeps zeros in columns 4, 5 and 7. A solved one of par 6 gets 6 to
            // 9 here.
            sqlite3_bind_int(figures, 4, solved ? level.par + static_cast<int>(random() % 4) : 0);
            sqlite3_bind_int(figures, 5, solved ? 5 + static_cast<int>(random() % 100) : 0);
            sqlite3_bind_int(figures, 6, 30 * starts);
            sqlite3_bind_int(figures, 7, solved ? starts : 0);
            sqlite3_step(figures);
            sqlite3_reset(figures);
        }
    }
    // Statements are finalized before the connection closes, since sqlite3_close refuses while any
    // is still open.
    sqlite3_finalize(player);
    sqlite3_finalize(post);
    sqlite3_finalize(figures);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The database is filled and closed before the store opens it, all outside the timed loop, so the
// time is that of building and writing the report.
void ReportOf100000Players(benchmark::State& state) {
    const std::vector<CatalogueLevel> levels = ReadCatalogue(GLISSADE_SOURCE_DATA);
    const std::filesystem::path folder = TemporaryFolder();
    Fill(folder / "stats.db", levels, 100000);
    SqliteStore store(folder / "stats.db");
    std::int64_t players = 0;
    for (auto _ : state) {
        const DifficultyReport report = BuildReport(store, levels);
        WriteReport(report, folder / "report");
        players = report.players;
    }
    state.counters["players"] = static_cast<double>(players);
    std::filesystem::remove_all(folder);
}
// With the count fixed, the library does not call the function again and again to find one, which
// would repeat the costly fill each time.
BENCHMARK(ReportOf100000Players)->Unit(benchmark::kMillisecond)->Iterations(5);

// One post of a player twelve levels in, as the collector keeps it: one transaction, on
// disk before it returns.
void KeepAPostOnSqlite(benchmark::State& state) {
    const std::vector<CatalogueLevel> levels = ReadCatalogue(GLISSADE_SOURCE_DATA);
    const std::filesystem::path folder = TemporaryFolder();
    SqliteStore store(folder / "stats.db");
    StatsPost post;
    post.device = "bench";
    post.appVersion = "0.1.0";
    for (std::size_t i = 0; i < 12; ++i)
        post.levels.push_back({levels[i].name, 2, levels[i].par + 1, 30, 60});
    // Counting up gives every iteration a player new to this database: the first id ends in
    // 000000000001.
    std::uint64_t n = 0;
    for (auto _ : state) {
        // 36 characters of id and the closing null.
        char id[37];
        std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012llx",
                      static_cast<unsigned long long>(++n));
        post.player = id;
        store.Keep(post, "made up");
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(folder);
}
BENCHMARK(KeepAPostOnSqlite)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glissade::stats
