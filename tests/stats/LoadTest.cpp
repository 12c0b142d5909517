// Made-up players posting their saves as they go through the levels, from 32 connections at
// once, to the glissade-stats program: every post answered 204 is in the database, and the
// report's figures are the ones worked out here from the posts sent. A kill -9 of the
// collector in the middle, and a restart, lose no post answered 204.
//
// ctest runs a small crowd for a short time; the full figures (10,000 players) come from
//   GLISSADE_STATS_LOAD_PLAYERS=10000 GLISSADE_STATS_LOAD_SECONDS=120
//     build/default/tests/stats/stats_tests --gtest_filter='*StatsLoad*'
// which also prints the posts kept a second.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>

#include "stats/LevelCatalogue.h"
#include "stats/StatsStore.h"
#include "tests/stats/StatsDatabases.h"

namespace glissade::stats::testing {
namespace {

using namespace std::chrono_literals;

int FromEnvironment(const char* name, int otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : otherwise;
}

// One player's way through the catalogue, from a seed: each level started a few times and
// most often solved (the save posted after each solution), now and then given up for the
// next, and the game left for good somewhere along the way.
std::vector<std::string> PlayerPosts(std::uint64_t n, const std::vector<CatalogueLevel>& levels) {
    std::mt19937 random(static_cast<std::uint32_t>(n * 2654435761u + 17));
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    PlayerSave save{PlayerId(n + 1), {}};
    std::vector<std::string> posts;
    for (const CatalogueLevel& level : levels) {
        if (chance(random) < 0.08)
            break;  // leaves the game
        PlayerSave::Level l{level.name, 0, 0, 0, 0};
        l.starts = 1 + static_cast<int>(std::floor(-std::log(1.0 - chance(random)) * 1.5));
        l.total = l.starts * (5 + static_cast<int>(random() % 60));
        save.levels.push_back(l);
        if (chance(random) < 0.1)
            continue;  // gives up on it, and goes on to the next
        PlayerSave::Level& solved = save.levels.back();
        solved.moves = std::max(1, level.par) + static_cast<int>(random() % (level.par + 3));
        solved.seconds = 3 + static_cast<int>(random() % 120);
        posts.push_back(save.Csv());
        // Now and then the level is played again after its solution, for fewer moves.
        if (chance(random) < 0.1) {
            solved.starts += 1;
            solved.moves = std::max(1, solved.moves - 1);
            solved.total += 20;
            posts.push_back(save.Csv());
        }
    }
    return posts;
}

struct Sent {
    std::string body;
    int status;  // -1: no answer
    std::string error;
};

// Posts every player's saves, `connections` players at a time, until all are sent or
// `limit` has passed; `afterEach` sees the count of posts answered 204 so far.
std::vector<std::vector<Sent>> Crowd(int players, int connections, std::chrono::seconds limit,
                                     const std::vector<CatalogueLevel>& levels,
                                     const std::function<int()>& port) {
    std::vector<std::vector<Sent>> sent(static_cast<std::size_t>(players));
    std::atomic<int> next{0};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<std::thread> threads;
    for (int t = 0; t < connections; ++t) {
        threads.emplace_back([&] {
            int clientPort = port();
            auto client = std::make_unique<httplib::Client>("127.0.0.1", clientPort);
            for (;;) {
                const int p = next++;
                if (p >= players || std::chrono::steady_clock::now() >= deadline)
                    return;
                for (const std::string& body : PlayerPosts(static_cast<std::uint64_t>(p), levels)) {
                    if (port() != clientPort) {
                        clientPort = port();
                        client = std::make_unique<httplib::Client>("127.0.0.1", clientPort);
                    }
                    client->set_connection_timeout(2s);
                    client->set_read_timeout(10s);
                    const auto answer = client->Post("/Log", body, "text/plain; charset=utf-8");
                    sent[static_cast<std::size_t>(p)].push_back(
                        {body, answer ? answer->status : -1,
                         answer ? std::string() : httplib::to_string(answer.error())});
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    return sent;
}

// The report's figures of one level, as the CSV gives them.
using CsvLine = std::vector<std::string>;

std::vector<CsvLine> ReadCsv(const std::filesystem::path& file) {
    std::vector<CsvLine> lines;
    std::istringstream in(ReadText(file));
    std::string line;
    std::getline(in, line);  // the head
    while (std::getline(in, line)) {
        CsvLine fields;
        std::string field;
        bool quoted = false;
        for (const char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                fields.push_back(std::exchange(field, {}));
            else
                field += c;
        }
        fields.push_back(field);
        lines.push_back(fields);
    }
    return lines;
}

std::string Rank(std::vector<int> values, double p) {
    if (values.empty())
        return "";
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return std::to_string(values[std::max<std::size_t>(rank, 1) - 1]);
}

// The CSV's figures worked out from the posts answered 204, without the collector's code:
// each player's last such post is the player's latest save, and the first that shows a
// level solved gives its starts to solve.
std::vector<CsvLine> Expected(const std::vector<std::vector<Sent>>& sent,
                              const std::vector<CatalogueLevel>& levels) {
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < levels.size(); ++i)
        index[levels[i].name] = i;
    struct Samples {
        int players = 0;
        std::vector<int> moves, seconds, startsToSolve;
        int stopped = 0;
    };
    std::vector<Samples> samples(levels.size());
    for (const std::vector<Sent>& player : sent) {
        std::map<std::string, int> firstSolved;
        const Sent* last = nullptr;
        for (const Sent& s : player) {
            if (s.status != 204)
                continue;
            last = &s;
            const StatsPost post = *CheckPost(s.body).post;
            for (const LevelFigures& l : post.levels)
                if (l.moves > 0)
                    firstSolved.try_emplace(l.level, l.starts);
        }
        if (!last)
            continue;
        std::size_t furthest = 0;
        const StatsPost latest = *CheckPost(last->body).post;
        for (const LevelFigures& l : latest.levels) {
            const std::size_t i = index.at(l.level);
            furthest = std::max(furthest, i);
            ++samples[i].players;
            if (l.moves > 0) {
                samples[i].moves.push_back(l.moves);
                samples[i].seconds.push_back(l.seconds);
            }
            if (firstSolved.count(l.level))
                samples[i].startsToSolve.push_back(firstSolved[l.level]);
        }
        ++samples[furthest].stopped;
    }
    std::vector<CsvLine> lines;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Samples& s = samples[i];
        lines.push_back({std::to_string(i + 1), levels[i].name, std::to_string(s.players),
                         std::to_string(s.moves.size()), Rank(s.moves, 0.5), Rank(s.moves, 0.9),
                         Rank(s.seconds, 0.5), Rank(s.startsToSolve, 0.5),
                         std::to_string(s.stopped)});
    }
    return lines;
}

// order, level, players, solved, medians..., stopped: the CSV's columns the test knows.
CsvLine Known(const CsvLine& line) {
    return {line.at(0), line.at(1), line.at(4),  line.at(5), line.at(7),
            line.at(8), line.at(9), line.at(10), line.at(11)};
}

class StatsLoad : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        levels_ = ReadCatalogue(GLISSADE_SOURCE_DATA);
        url_ = NewDatabase(GetParam(), folder_);
        players_ = FromEnvironment("GLISSADE_STATS_LOAD_PLAYERS", 500);
        limit_ = std::chrono::seconds(FromEnvironment("GLISSADE_STATS_LOAD_SECONDS", 12));
    }

    std::multiset<std::string> StoredBodies() {
        std::multiset<std::string> bodies;
        OpenStore(url_, 1)->ReadPosts([&](std::string_view b) { bodies.emplace(b); });
        return bodies;
    }

    Folder folder_;
    std::vector<CatalogueLevel> levels_;
    std::string url_;
    int players_ = 0;
    std::chrono::seconds limit_{0};
};

TEST_P(StatsLoad, EveryPostAnswered204IsKeptAndTheReportHasTheFiguresOfThePostsSent) {
    CollectorProcess collector(url_, folder_.Path(), 0, {"--workers", "32"});
    const auto start = std::chrono::steady_clock::now();
    const auto sent = Crowd(players_, 32, limit_, levels_, [&] { return collector.Port(); });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::multiset<std::string> answered;
    std::size_t attempts = 0;
    for (const auto& player : sent) {
        for (const Sent& s : player) {
            ++attempts;
            EXPECT_EQ(s.status, 204) << s.error;
            if (s.status == 204)
                answered.insert(s.body);
        }
    }
    ASSERT_GT(answered.size(), 100u);
    std::printf("%s: %zu posts kept in %.1f s from 32 connections: %.0f posts a second\n",
                GetParam() == Backend::Sqlite ? "SQLite" : "PostgreSQL", answered.size(), seconds,
                static_cast<double>(answered.size()) / seconds);
    EXPECT_TRUE(StoredBodies() == answered);

    const std::filesystem::path out = folder_.Path() / "report";
    ASSERT_EQ(
        testing::Run({GLISSADE_STATS_EXECUTABLE, "report", "--db", url_, "--out", out.string()},
                     folder_.Path() / "report.txt"),
        0)
        << ReadText(folder_.Path() / "report.txt");
    const std::vector<CsvLine> report = ReadCsv(out / "report.csv");
    const std::vector<CsvLine> expected = Expected(sent, levels_);
    ASSERT_EQ(report.size(), expected.size());
    for (std::size_t i = 0; i < report.size(); ++i)
        EXPECT_EQ(Known(report[i]), expected[i]) << "level " << i + 1;
}

TEST_P(StatsLoad, AKillNineInTheMiddleAndARestartLoseNoPostAnswered204) {
    const int port = FreePort();
    std::mutex mutex;
    auto collector = std::make_unique<CollectorProcess>(
        url_, folder_.Path(), port, std::vector<std::string>{"--workers", "32"});
    std::atomic<bool> done{false};
    std::thread killer([&] {
        // Once posts are flowing, the collector is killed outright and started again.
        const std::int64_t before = [&] {
            for (;;) {
                std::this_thread::sleep_for(50ms);
                try {
                    const std::int64_t n = OpenStore(url_, 1)->PostCount();
                    if (n >= 500 || done)
                        return n;
                } catch (const std::exception&) {
                }
            }
        }();
        (void)before;
        const std::lock_guard lock(mutex);
        const int status = collector->Kill(SIGKILL);
        EXPECT_TRUE(WIFSIGNALED(status));
        collector = std::make_unique<CollectorProcess>(url_, folder_.Path(), port,
                                                       std::vector<std::string>{"--workers", "32"});
    });
    const auto sent = Crowd(players_, 32, limit_, levels_, [&] { return port; });
    done = true;
    killer.join();

    std::multiset<std::string> answered;
    std::size_t unanswered = 0;
    for (const auto& player : sent) {
        for (const Sent& s : player) {
            if (s.status == 204)
                answered.insert(s.body);
            else
                ++unanswered;
        }
    }
    ASSERT_GT(answered.size(), 500u);
    const std::multiset<std::string> stored = StoredBodies();
    // Each post answered 204 is there, as often as it was so answered; a post cut off by the
    // kill may be there too, or not.
    std::size_t missing = 0;
    for (auto at = answered.begin(); at != answered.end(); at = answered.upper_bound(*at))
        missing += stored.count(*at) < answered.count(*at) ? 1 : 0;
    EXPECT_EQ(missing, 0u);
    EXPECT_LE(stored.size(), answered.size() + unanswered);
    std::printf("%zu posts answered 204, %zu cut off by the kill, %zu kept\n", answered.size(),
                unanswered, stored.size());
}

INSTANTIATE_TEST_SUITE_P(Collector, StatsLoad,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace glissade::stats::testing
