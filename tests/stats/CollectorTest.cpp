// The collector on both databases: a post kept is kept whole and verbatim, with each
// player's latest figures; a post refused leaves nothing; hostile senders get their answer
// and hold nobody else up; the database going away is a 503, and its return is noticed.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <map>
#include <thread>

#include "stats/Collector.h"
#include "stats/DifficultyReport.h"
#include "stats/LevelCatalogue.h"
#include "stats/SqliteStore.h"
#include "stats/StatsStore.h"
#include "tests/stats/StatsDatabases.h"

namespace glissade::stats::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kType = "text/plain; charset=utf-8";

StatsPost Parsed(const std::string& body) {
    PostCheck check = CheckPost(body);
    if (!check.post)
        throw std::runtime_error(check.reason);
    return *check.post;
}

struct Figures {
    int starts, moves, seconds, startsToSolve;
    bool operator==(const Figures&) const = default;
};

// level -> figures, for one store holding one player.
std::map<std::string, Figures> LevelsOf(StatsStore& store) {
    std::map<std::string, Figures> levels;
    store.ReadFigures([&](const StoredFigures& f) {
        levels[std::string(f.level)] = {f.starts, f.moves, f.seconds, f.startsToSolve};
    });
    return levels;
}

std::vector<std::string> Bodies(StatsStore& store) {
    std::vector<std::string> bodies;
    store.ReadPosts([&](std::string_view body) { bodies.emplace_back(body); });
    return bodies;
}

PlayerSave Player(std::uint64_t n) {
    return PlayerSave{PlayerId(n), {}};
}

CollectorSettings AnyPort() {
    CollectorSettings settings;
    settings.port = 0;
    return settings;
}

class OnBothDatabases : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        url_ = NewDatabase(GetParam(), folder_);
        store_ = OpenStore(url_, 8);
    }

    // A collector on its own thread, on a free port, stopped at the end of the test.
    void StartCollector(CollectorSettings settings = {}) {
        settings.port = 0;
        collector_ =
            std::make_unique<Collector>(*store_, ReadCatalogue(GLISSADE_SOURCE_DATA), settings);
        port_ = collector_->Listen();
        serving_ = std::thread([this] { collector_->Run(); });
    }
    void TearDown() override {
        if (collector_) {
            collector_->Stop();
            serving_.join();
        }
    }
    httplib::Client Client() {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(10s);
        return client;
    }

    Folder folder_;
    std::string url_;
    std::unique_ptr<StatsStore> store_;
    std::unique_ptr<Collector> collector_;
    std::thread serving_;
    int port_ = 0;
};

TEST_P(OnBothDatabases, APostIsKeptVerbatimWithThePlayersLatestFigures) {
    PlayerSave save = Player(1);
    save.levels = {{"first-flick", 2, 0, 0, 30}};
    const std::string early = save.Csv();
    store_->Keep(Parsed(early), early);
    save.levels = {{"first-flick", 3, 4, 12, 50}, {"'); DROP TABLE figures; --", 1, 0, 0, 9}};
    const std::string later = save.Csv();
    store_->Keep(Parsed(later), later);

    EXPECT_EQ(store_->PostCount(), 2);
    EXPECT_EQ(Bodies(*store_), (std::vector<std::string>{early, later}));
    const auto levels = LevelsOf(*store_);
    ASSERT_EQ(levels.size(), 2u);
    // Starts to solve: those of the first post that shows the level solved.
    EXPECT_EQ(levels.at("first-flick"), (Figures{3, 4, 12, 3}));
    EXPECT_EQ(levels.at("'); DROP TABLE figures; --"), (Figures{1, 0, 0, 0}));
}

TEST_P(OnBothDatabases, LaterSolutionsKeepTheFirstSolutionsStartsAndALatePostChangesNothing) {
    PlayerSave save = Player(2);
    save.levels = {{"first-flick", 2, 5, 9, 20}};
    const std::string first = save.Csv();
    save.levels = {{"first-flick", 6, 3, 4, 70}};
    const std::string second = save.Csv();
    store_->Keep(Parsed(first), first);
    store_->Keep(Parsed(second), second);
    // The first again, as a queue sent twice would: kept as a post, but the figures stay.
    store_->Keep(Parsed(first), first);
    EXPECT_EQ(store_->PostCount(), 3);
    EXPECT_EQ(LevelsOf(*store_).at("first-flick"), (Figures{6, 3, 4, 2}));
}

TEST_P(OnBothDatabases, PostsFromManyThreadsAtOnceAreAllKept) {
    constexpr int kThreads = 8, kPosts = 40;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            PlayerSave save = Player(100 + static_cast<std::uint64_t>(t));
            for (int i = 1; i <= kPosts; ++i) {
                save.levels = {{"first-flick", i, 1, 1, i}, {"long-haul", i, 0, 0, i}};
                try {
                    const std::string body = save.Csv();
                    store_->Keep(Parsed(body), body);
                } catch (const std::exception&) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(store_->PostCount(), kThreads * kPosts);
    int rows = 0;
    store_->ReadFigures([&](const StoredFigures& f) {
        ++rows;
        EXPECT_EQ(f.starts, kPosts);
        EXPECT_EQ(f.startsToSolve, f.level == "first-flick" ? 1 : 0);
    });
    EXPECT_EQ(rows, 2 * kThreads);
}

TEST_P(OnBothDatabases, EachPostGetsItsAnswerAndOnlyThoseAnswered204AreKept) {
    StartCollector();
    PlayerSave save = Player(3);
    save.levels = {{"first-flick", 1, 1, 2, 2}};
    const std::string head = "_Device, X\n_AppVersion, 1\n_User, " + save.id + "\n";
    struct Case {
        const char* what;
        std::string body;
        std::string type;
        int status;
    };
    const std::vector<Case> cases = {
        {"the game's post", save.Csv(), kType, 204},
        {"quotes and SQL in a level name",
         head + "'x''); DELETE FROM posts; --', 1, 0, 0, 1\n'\"quoted\", too', 2, 0, 0, 3\n", kType,
         204},
        {"cut", save.Csv().substr(0, save.Csv().size() - 5), kType, 400},
        {"huge", head + std::string(200 * 1024, 'x') + "\n", kType, 413},
        {"non-UTF-8", head + "'\xff\xfe', 1, 0, 0, 1\n", kType, 400},
        {"NUL bytes", head + std::string("'a\0', 1, 0, 0, 1\n", 17), kType, 400},
        {"past 64 bits", head + "'a', 1, 184467440737095516160, 0, 1\n", kType, 400},
        {"a wrong content type", save.Csv(), "application/x-www-form-urlencoded", 400},
        {"JSON", "{\"user\": 1}", "application/json", 400},
    };
    std::int64_t kept = 0;
    for (const Case& c : cases) {
        httplib::Client client = Client();
        const auto answer = client.Post("/Log", c.body, c.type.c_str());
        ASSERT_TRUE(answer) << c.what << ": " << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, c.status) << c.what << ": " << answer->body;
        if (c.status == 400) {
            EXPECT_FALSE(answer->body.empty()) << c.what;
            EXPECT_EQ(answer->body.find('\n'), answer->body.size() - 1) << c.what;
        }
        if (c.status == 204)
            ++kept;
        EXPECT_EQ(store_->PostCount(), kept) << c.what;
    }
    // Kept verbatim, names and all.
    const std::vector<std::string> bodies = Bodies(*store_);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0], cases[0].body);
    EXPECT_EQ(bodies[1], cases[1].body);
    const auto levels = LevelsOf(*store_);
    EXPECT_TRUE(levels.count("x''); DELETE FROM posts; --"));
    EXPECT_TRUE(levels.count("\"quoted\", too"));
}

// A raw connection to the collector, for what a client library would not send.
class RawConnection {
  public:
    explicit RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect");
    }
    ~RawConnection() { ::close(socket_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    void Send(const std::string& bytes) {
        ASSERT_EQ(::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // What the collector says until it closes the connection (or 20 s go by).
    std::string Answer() {
        std::string answer;
        char buffer[4096];
        const auto giveUp = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < giveUp) {
            pollfd p{socket_, POLLIN, 0};
            if (::poll(&p, 1, 500) <= 0)
                continue;
            const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            answer.append(buffer, static_cast<std::size_t>(n));
            if (Complete(answer))
                break;
        }
        return answer;
    }

    int Socket() const { return socket_; }

  private:
    // A whole answer: its head, and as much body as its Content-Length says.
    static bool Complete(const std::string& answer) {
        const std::size_t end = answer.find("\r\n\r\n");
        if (end == std::string::npos)
            return false;
        std::size_t length = 0;
        const std::size_t at = answer.find("Content-Length: ");
        if (at != std::string::npos && at < end)
            length = std::stoul(answer.substr(at + 16));
        return answer.size() >= end + 4 + length;
    }

    int socket_;
};

std::string PostHead(std::size_t length, const std::string& extra = "") {
    return "POST /Log HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain; "
           "charset=utf-8\r\nContent-Length: " +
           std::to_string(length) + "\r\n" + extra + "\r\n";
}

TEST_P(OnBothDatabases, SlowAndSilentSendersHoldUpNoOneElse) {
    CollectorSettings settings;
    settings.workers = 4;
    settings.readTimeout = 2s;
    StartCollector(settings);
    PlayerSave slowPlayer = Player(10);
    slowPlayer.levels = {{"first-flick", 1, 1, 1, 1}};
    const std::string slowBody = slowPlayer.Csv();

    // One sends half of its post and pauses; another says nothing after its head.
    RawConnection slow(port_);
    slow.Send(PostHead(slowBody.size()) + slowBody.substr(0, 20));
    RawConnection silent(port_);
    silent.Send(PostHead(100) + "_Device");

    // Meanwhile the others are served at once.
    for (int i = 0; i < 20; ++i) {
        PlayerSave save = Player(20 + static_cast<std::uint64_t>(i));
        save.levels = {{"first-flick", 1, 0, 0, 1}};
        const auto answer = Client().Post("/Log", save.Csv(), kType);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 204);
    }
    // The slow one ends its post in time: kept, as its answer says.
    slow.Send(slowBody.substr(20));
    EXPECT_TRUE(slow.Answer().starts_with("HTTP/1.1 204")) << "slow";
    // The silent one is dropped when its time is up, and nothing of it is kept.
    const std::string dropped = silent.Answer();
    EXPECT_FALSE(dropped.starts_with("HTTP/1.1 204")) << dropped;
    // One sent in chunks is held to the same size as one of a given length.
    {
        RawConnection chunked(port_);
        std::string head =
            "POST /Log HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n"
            "Transfer-Encoding: chunked\r\n\r\n";
        chunked.Send(head);
        for (int i = 0; i < 20; ++i)
            chunked.Send("1000\r\n" + std::string(0x1000, 'a') + "\r\n");
        chunked.Send("0\r\n\r\n");
        EXPECT_TRUE(chunked.Answer().starts_with("HTTP/1.1 413")) << "chunked";
    }
    EXPECT_EQ(store_->PostCount(), 21);
}

TEST_P(OnBothDatabases, ABodyThatTricklesInPastItsTimeIsCutOffAndNothingOfItKept) {
    CollectorSettings settings;
    settings.readTimeout = 2s;
    settings.bodyTime = 2s;
    StartCollector(settings);
    PlayerSave save = Player(11);
    save.levels = {{"first-flick", 1, 1, 1, 1}};
    const std::string body = save.Csv();
    RawConnection trickle(port_);
    trickle.Send(PostHead(body.size()));
    // A byte at a time, each well within the silence allowed, until the answer comes.
    std::string answer;
    for (std::size_t i = 0; i < body.size(); ++i) {
        pollfd p{trickle.Socket(), POLLIN, 0};
        if (::poll(&p, 1, 0) > 0)
            break;  // answered before the body is in
        trickle.Send(body.substr(i, 1));
        std::this_thread::sleep_for(100ms);
    }
    answer = trickle.Answer();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 400")) << answer;
    EXPECT_EQ(store_->PostCount(), 0);
}

TEST_P(OnBothDatabases, OnlyTheConfiguredOriginsMayPostFromAPage) {
    CollectorSettings settings;
    settings.allowedOrigins = {"https://play.example.org"};
    StartCollector(settings);
    PlayerSave save = Player(30);
    save.levels = {{"first-flick", 1, 0, 0, 1}};

    httplib::Client client = Client();
    const auto preflight =
        client.Options("/Log", {{"Origin", "https://play.example.org"},
                                {"Access-Control-Request-Method", "POST"},
                                {"Access-Control-Request-Headers", "content-type"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"),
              "https://play.example.org");
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Content-Type"),
              std::string::npos);

    const auto allowed =
        client.Post("/Log", {{"Origin", "https://play.example.org"}}, save.Csv(), kType);
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->status, 204);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "https://play.example.org");

    for (const char* origin : {"https://evil.example", "https://play.example.org.evil.example",
                               "http://play.example.org", "null"}) {
        const auto foreign = client.Post("/Log", {{"Origin", origin}}, save.Csv(), kType);
        ASSERT_TRUE(foreign);
        EXPECT_EQ(foreign->status, 403) << origin;
        EXPECT_FALSE(foreign->has_header("Access-Control-Allow-Origin")) << origin;
        const auto foreignPreflight = client.Options("/Log", {{"Origin", origin}});
        ASSERT_TRUE(foreignPreflight);
        EXPECT_FALSE(foreignPreflight->has_header("Access-Control-Allow-Origin")) << origin;
    }
    EXPECT_EQ(store_->PostCount(), 1);
}

TEST_P(OnBothDatabases, TheReportPageAndItsCsvShowWhatWasPosted) {
    StartCollector();
    for (std::uint64_t p = 0; p < 3; ++p) {
        PlayerSave save = Player(40 + p);
        save.levels = {{"first-flick", 1, static_cast<int>(p + 1), 5, 5}};
        ASSERT_EQ(Client().Post("/Log", save.Csv(), kType)->status, 204);
    }
    const auto page = Client().Get("/report");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->get_header_value("Content-Type").find("text/html"), std::string::npos);
    EXPECT_NE(page->body.find("3 players"), std::string::npos);
    EXPECT_NE(page->body.find("<svg"), std::string::npos);
    const auto csv = Client().Get("/report.csv");
    ASSERT_TRUE(csv);
    EXPECT_NE(csv->body.find("\n1,first-flick,First Flick,1,3,3,1.0000,2,3,5,1,3,\n"),
              std::string::npos)
        << csv->body;
}

INSTANTIATE_TEST_SUITE_P(Collector, OnBothDatabases,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// The database going away: a post is answered 503 and nothing is kept; once it is back, the
// collector keeps posts again by itself.
TEST(CollectorDatabaseAway, APostgresDatabaseThatIsNotThereIs503UntilItIs) {
    PostgresServer& server = SharedPostgres();
    const std::string url = server.Url("comes_later");
    const std::unique_ptr<StatsStore> store = OpenStore(url, 2);
    Collector collector(*store, ReadCatalogue(GLISSADE_SOURCE_DATA), AnyPort());
    const int port = collector.Listen();
    std::thread serving([&] { collector.Run(); });
    PlayerSave save = Player(50);
    save.levels = {{"first-flick", 1, 0, 0, 1}};
    httplib::Client client("127.0.0.1", port);
    const auto away = client.Post("/Log", save.Csv(), kType);
    ASSERT_TRUE(away);
    EXPECT_EQ(away->status, 503);
    EXPECT_EQ(client.Get("/report")->status, 503);
    {
        pqxx::connection connection(server.Url("postgres"));
        pqxx::nontransaction work(connection);
        work.exec("CREATE DATABASE comes_later");
    }
    const auto back = client.Post("/Log", save.Csv(), kType);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 204);
    EXPECT_EQ(store->PostCount(), 1);
    collector.Stop();
    serving.join();
}

TEST(CollectorDatabaseAway, ALockedSqliteFileIs503AndKeepsNothingOfThePost) {
    Folder folder;
    const std::filesystem::path file = folder.Path() / "stats.db";
    SqliteStore store(file, 200ms);
    Collector collector(store, ReadCatalogue(GLISSADE_SOURCE_DATA), AnyPort());
    const int port = collector.Listen();
    std::thread serving([&] { collector.Run(); });
    PlayerSave save = Player(60);
    save.levels = {{"first-flick", 1, 0, 0, 1}};
    httplib::Client client("127.0.0.1", port);
    {
        // Another program holds the file's write lock for longer than a post may wait.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        const auto locked = client.Post("/Log", save.Csv(), kType);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        ASSERT_TRUE(locked);
        EXPECT_EQ(locked->status, 503);
    }
    const auto free = client.Post("/Log", save.Csv(), kType);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->status, 204);
    EXPECT_EQ(store.PostCount(), 1);
    collector.Stop();
    serving.join();
}

TEST(CollectorSettings, ASqlitePathThatIsNoRegularFileIsRefusedAndLeftAlone) {
    Folder folder;
    std::filesystem::create_directory(folder.Path() / "stats.db");
    EXPECT_THROW(OpenStore("sqlite:" + (folder.Path() / "stats.db").string(), 1),
                 StoreSettingsError);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "stats.db"));
    EXPECT_THROW(OpenStore("mysql://x", 1), StoreSettingsError);
    EXPECT_EQ(UrlForDisplay("postgresql://stats:s3cret@db.example:5432/stats"),
              "postgresql://stats:***@db.example:5432/stats");
    EXPECT_EQ(UrlForDisplay("postgresql://stats@db.example/stats?sslmode=require&password=s3cret"),
              "postgresql://stats@db.example/stats?sslmode=require&password=***");
    EXPECT_EQ(UrlForDisplay("postgresql://db.example/stats"), "postgresql://db.example/stats");
}

}  // namespace
}  // namespace glissade::stats::testing
