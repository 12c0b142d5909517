/*
 * Keeps posts and each player's latest figures in PostgreSQL through a bounded pool of
 * connections. Every operation borrows a connection through a lease, works in one transaction, and
 * gives the connection or its slot back when the lease ends. Connections are opened on demand, and
 * the schema is made before the first one is used. The mutex guards the idle list, the open count
 * and the schema flag, but is not held during database work. Database failures reach callers as
 * StoreUnavailable.
 */
#include "stats/PostgresStore.h"

#include <algorithm>
#include <numeric>
#include <pqxx/pqxx>

namespace glissade::stats {

namespace {

// Every statement tolerates existing tables, so running this again changes nothing. Posts pile up,
// while figures hold one row per player and level.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id BIGSERIAL PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS posts (
  id BIGSERIAL PRIMARY KEY,
  received TIMESTAMPTZ NOT NULL DEFAULT now(),
  player BIGINT NOT NULL REFERENCES players(id),
  device TEXT NOT NULL,
  app_version TEXT NOT NULL,
  body TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS figures (
  player BIGINT NOT NULL REFERENCES players(id),
  level TEXT NOT NULL,
  starts INTEGER NOT NULL,
  moves INTEGER NOT NULL,
  seconds INTEGER NOT NULL,
  total_seconds INTEGER NOT NULL,
  starts_to_solve INTEGER NOT NULL,
  post BIGINT NOT NULL REFERENCES posts(id),
  PRIMARY KEY (player, level)
);
)sql";

// As in the SQLite store: a post that comes after a later one leaves the later figures be.
constexpr const char* kUpsertFigures = R"sql(
INSERT INTO figures (player, level, starts, moves, seconds, total_seconds, starts_to_solve, post)
VALUES ($1, $2, $3, $4, $5, $6, CASE WHEN $4::integer > 0 THEN $3::integer ELSE 0 END, $7)
ON CONFLICT (player, level) DO UPDATE SET
  starts = excluded.starts, moves = excluded.moves, seconds = excluded.seconds,
  total_seconds = excluded.total_seconds,
  starts_to_solve = CASE WHEN figures.starts_to_solve > 0 THEN figures.starts_to_solve
                         ELSE excluded.starts_to_solve END,
  post = excluded.post
WHERE excluded.starts >= figures.starts AND excluded.total_seconds >= figures.total_seconds
)sql";

// The schema's lock among the collectors that share a server (any number of our own).
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7466233)";

// libpq waits for an unanswering server for ever unless told otherwise.
std::string WithConnectTimeout(const std::string& url) {
    // A URL that sets its own timeout keeps it. Otherwise five seconds are added, after `&` when
    // the URL already has parameters and after `?` when it has none.
    if (url.find("connect_timeout") != std::string::npos)
        return url;
    return url + (url.find('?') == std::string::npos ? "?" : "&") + "connect_timeout=5";
}

}  // namespace

// Holds one pool slot for a scope. The slot goes back exactly once, through either the destructor
// or Broken. Callers declare it before their try block, so the transaction is gone before a
// handler drops the connection.
class PostgresStore::Lease {
  public:
    explicit Lease(PostgresStore& store) : store_(store), connection_(store.Acquire()) {}
    ~Lease() {
        if (connection_)
            store_.Release(std::move(connection_));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    pqxx::connection& operator*() { return *connection_; }
    // A connection that failed is not handed out again.
    void Broken() {
        // The pointer is now null, which keeps the destructor from releasing the slot a second
        // time.
        connection_.reset();
        store_.Release(nullptr);
    }

  private:
    PostgresStore& store_;
    std::unique_ptr<pqxx::connection> connection_;
};

// Nothing connects here; the first Acquire does. The limit is at least one, as with zero Acquire
// would wait for ever.
PostgresStore::PostgresStore(std::string url, int connections)
    : url_(WithConnectTimeout(url)), limit_(std::max(1, connections)) {}

PostgresStore::~PostgresStore() = default;

std::unique_ptr<pqxx::connection> PostgresStore::Connect() {
    auto connection = std::make_unique<pqxx::connection>(url_);
    // Two threads may both find the schema not made and both make it. The advisory lock, held
    // until commit, puts them in turn, and the second finds the tables there. The flag is set only
    // after the commit, so a failed attempt is repeated by the next connection.
    bool makeSchema = false;
    {
        const std::lock_guard lock(mutex_);
        makeSchema = !schemaMade_;
    }
    if (makeSchema) {
        pqxx::work work(*connection);
        work.exec(kSchemaLock);
        work.exec(kSchema);
        work.commit();
        const std::lock_guard lock(mutex_);
        schemaMade_ = true;
    }
    // Prepared statements belong to their connection, so each new one needs them. The update that
    // changes nothing is there for RETURNING: with DO NOTHING, a known player would give no id.
    connection->prepare("player",
                        "INSERT INTO players (uuid) VALUES ($1) ON CONFLICT (uuid) DO UPDATE SET "
                        "uuid = excluded.uuid RETURNING id");
    connection->prepare("post",
                        "INSERT INTO posts (player, device, app_version, body) "
                        "VALUES ($1, $2, $3, $4) RETURNING id");
    connection->prepare("figures", kUpsertFigures);
    return connection;
}

std::unique_ptr<pqxx::connection> PostgresStore::Acquire() {
    {
        std::unique_lock lock(mutex_);
        // Waits without a time limit until a connection is idle or the pool may grow.
        available_.wait(lock, [this] { return !idle_.empty() || open_ < limit_; });
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
        // Counted before connecting, while the lock is held, so that threads connecting at the
        // same time cannot pass the limit together.
        ++open_;
    }
    try {
        return Connect();
    } catch (const std::exception& e) {
        {
            const std::lock_guard lock(mutex_);
            // Without this, each failed attempt would shrink the pool for good.
            --open_;
        }
        available_.notify_one();
        throw StoreUnavailable(std::string("the database server cannot be reached: ") + e.what());
    }
}

void PostgresStore::Release(std::unique_ptr<pqxx::connection> connection) {
    {
        const std::lock_guard lock(mutex_);
        // A null or closed connection frees its slot instead of going idle; either way one waiter
        // can go on.
        if (connection && connection->is_open())
            idle_.push_back(std::move(connection));
        else
            --open_;
    }
    available_.notify_one();
}

// The player, the post and its figures go in as one transaction, so a failure before the commit
// leaves none of them.
void PostgresStore::Keep(const StatsPost& post, std::string_view body) {
    Lease lease(*this);
    try {
        pqxx::work work(*lease);
        const std::int64_t player =
            work.exec_prepared1("player", post.player)[0].as<std::int64_t>();
        const std::int64_t postId =
            work.exec_prepared1("post", player, post.device, post.appVersion, std::string(body))[0]
                .as<std::int64_t>();
        // The same order in every transaction, so that two posts of one player taken by two
        // collectors at once wait for each other instead of deadlocking.
        std::vector<std::size_t> order(post.levels.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return post.levels[a].level < post.levels[b].level;
        });
        for (const std::size_t i : order) {
            const LevelFigures& level = post.levels[i];
            // A level posted with 5 starts and 0 moves stores 0 starts to solve; a later post with
            // 7 starts and 12 moves stores 7, which further posts keep.
            work.exec_prepared0("figures", player, level.level, level.starts, level.moves,
                                level.seconds, level.totalSeconds, postId);
        }
        work.commit();
    } catch (const pqxx::broken_connection& e) {
        lease.Broken();
        throw StoreUnavailable(std::string("the database connection broke: ") + e.what());
    } catch (const pqxx::in_doubt_error& e) {
        // The connection was lost during the commit, so whether the post was kept is unknown; the
        // caller is told it was not.
        lease.Broken();
        throw StoreUnavailable(std::string("the database connection broke: ") + e.what());
    } catch (const std::exception& e) {
        throw StoreUnavailable(std::string("the database refused the post: ") + e.what());
    }
}

void PostgresStore::ReadFigures(const std::function<void(const StoredFigures&)>& row) {
    Lease lease(*this);
    try {
        // A cursor, so that a large table comes over in parts rather than all at once.
        pqxx::work work(*lease);
        // The cursor lives only as long as its transaction, so all fetches must come before the
        // commit.
        work.exec(
            "DECLARE figures_cursor NO SCROLL CURSOR FOR "
            "SELECT player, level, starts, moves, seconds, starts_to_solve FROM figures");
        StoredFigures figures;
        for (;;) {
            const pqxx::result part = work.exec("FETCH FORWARD 20000 FROM figures_cursor");
            if (part.empty())
                break;
            for (const pqxx::row& r : part) {
                figures.player = r[0].as<std::int64_t>();
                // Points into the fetched part, so the callback must copy the level name if it
                // needs it after returning.
                figures.level = std::string_view(r[1].c_str(), r[1].size());
                figures.starts = r[2].as<std::int32_t>();
                figures.moves = r[3].as<std::int32_t>();
                figures.seconds = r[4].as<std::int32_t>();
                figures.startsToSolve = r[5].as<std::int32_t>();
                row(figures);
            }
        }
        work.commit();
    } catch (const pqxx::broken_connection& e) {
        lease.Broken();
        throw StoreUnavailable(std::string("the database connection broke: ") + e.what());
    } catch (const pqxx::sql_error& e) {
        throw StoreUnavailable(std::string("the database refused a query: ") + e.what());
    }
}

std::int64_t PostgresStore::PostCount() {
    Lease lease(*this);
    try {
        pqxx::work work(*lease);
        // Only reads, so the transaction may end without a commit. The count is one row even for
        // an empty table.
        return work.exec1("SELECT count(*) FROM posts")[0].as<std::int64_t>();
    } catch (const pqxx::broken_connection& e) {
        lease.Broken();
        throw StoreUnavailable(std::string("the database connection broke: ") + e.what());
    } catch (const pqxx::sql_error& e) {
        throw StoreUnavailable(std::string("the database refused a query: ") + e.what());
    }
}

void PostgresStore::ReadPosts(const std::function<void(std::string_view body)>& post) {
    Lease lease(*this);
    try {
        pqxx::work work(*lease);
        work.exec("DECLARE posts_cursor NO SCROLL CURSOR FOR SELECT body FROM posts ORDER BY id");
        for (;;) {
            // Parts are smaller than for figures because each row carries a whole post body. The
            // view passed on is valid only during the call.
            const pqxx::result part = work.exec("FETCH FORWARD 5000 FROM posts_cursor");
            if (part.empty())
                break;
            for (const pqxx::row& r : part)
                post(std::string_view(r[0].c_str(), r[0].size()));
        }
        work.commit();
    } catch (const pqxx::broken_connection& e) {
        lease.Broken();
        throw StoreUnavailable(std::string("the database connection broke: ") + e.what());
    } catch (const pqxx::sql_error& e) {
        throw StoreUnavailable(std::string("the database refused a query: ") + e.what());
    }
}

}  // namespace glissade::stats
