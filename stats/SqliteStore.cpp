/*
 * Keeps each post in a SQLite file and reads back the raw posts or the latest figures for each
 * player and level. Keep runs one transaction on the writing connection: it finds or makes the
 * player, stores the body, then merges the figures. The read methods share a second, read-only
 * connection, opened when first needed. Each connection is used under its own mutex. The
 * constructor opens the writer first, which makes the file and tables that the reader relies on.
 */
#include "stats/SqliteStore.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

namespace glissade::stats {

namespace {

// Run at each opening for writing, so every statement must do no harm when repeated. IF NOT EXISTS
// leaves an existing table as it is: a column added here would not reach a file already made. The
// primary key of figures allows one row for each player and level, which is what the upsert's
// conflict clause relies on.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS posts (
  id INTEGER PRIMARY KEY,
  received TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  player INTEGER NOT NULL REFERENCES players(id),
  device TEXT NOT NULL,
  app_version TEXT NOT NULL,
  body TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS figures (
  player INTEGER NOT NULL REFERENCES players(id),
  level TEXT NOT NULL,
  starts INTEGER NOT NULL,
  moves INTEGER NOT NULL,
  seconds INTEGER NOT NULL,
  total_seconds INTEGER NOT NULL,
  starts_to_solve INTEGER NOT NULL,
  post INTEGER NOT NULL REFERENCES posts(id),
  PRIMARY KEY (player, level)
) WITHOUT ROWID;
)sql";

// A player's figures only grow while the id is the same (a new game is a new id), so a
// post that comes in after a later one (a queue sent again) leaves the later figures be.
constexpr const char* kUpsertFigures = R"sql(
INSERT INTO figures (player, level, starts, moves, seconds, total_seconds, starts_to_solve, post)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, CASE WHEN ?4 > 0 THEN ?3 ELSE 0 END, ?7)
ON CONFLICT (player, level) DO UPDATE SET
  starts = excluded.starts, moves = excluded.moves, seconds = excluded.seconds,
  total_seconds = excluded.total_seconds,
  starts_to_solve = CASE WHEN figures.starts_to_solve > 0 THEN figures.starts_to_solve
                         ELSE excluded.starts_to_solve END,
  post = excluded.post
WHERE excluded.starts >= figures.starts AND excluded.total_seconds >= figures.total_seconds
)sql";

// SQLite keeps only the message of the latest call on a connection, so this must run before any
// further call on it. A null handle means SQLite could not allocate one.
std::string Describe(sqlite3* db, const char* what) {
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// Owns one prepared statement. The cycle is Bind, Step, Reset; parameters count from 1, while
// result columns count from 0.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
            SQLITE_OK)
            throw StoreUnavailable(Describe(db, "the database cannot prepare a statement"));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* Get() { return statement_; }
    void Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(statement_, index, value));
    }
    void Bind(int index, std::string_view text) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay alive
        // until the statement is reset or bound anew.
        Check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_STATIC,
                                  SQLITE_UTF8));
    }
    // SQLITE_ROW or SQLITE_DONE; throws on an error.
    int Step() {
        const int rc = sqlite3_step(statement_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw StoreUnavailable(Describe(db_, "the database refused a statement"));
        return rc;
    }
    void Reset() {
        // The result of the reset is ignored because it merely repeats the error of the last step.
        // Clearing the bindings also drops pointers to the caller's text.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

  private:
    void Check(int rc) {
        if (rc != SQLITE_OK)
            throw StoreUnavailable(Describe(db_, "the database cannot take a value"));
    }
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite and is copied before it is freed. Only the first 40
        // characters of the SQL go into the exception, which keeps the schema out of it.
        std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StoreUnavailable("the database refused '" + std::string(sql).substr(0, 40) +
                               "': " + text);
    }
}

}  // namespace

// A database handle with its prepared statements; a read-only connection leaves those pointers
// null. NOMUTEX turns off SQLite's own locking of the connection, so callers must hold the
// matching mutex.
struct SqliteStore::Connection {
    Connection(const std::filesystem::path& file, bool write, std::chrono::milliseconds busy) {
        const int flags =
            (write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
            SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails. The message is read from
            // it first, and then it has to be closed.
            const std::string what = Describe(db, ("cannot open " + file.string()).c_str());
            sqlite3_close(db);
            db = nullptr;
            throw StoreUnavailable(what);
        }
        // Set before the statements below, since they too may meet another program's lock.
        sqlite3_busy_timeout(db, static_cast<int>(busy.count()));
        sqlite3_extended_result_codes(db, 1);
        if (write) {
            Exec(db, "PRAGMA journal_mode=WAL");
            // A commit is on disk before the post is answered: a crash of the collector,
            // or of the machine, loses no post that was answered as kept.
            Exec(db, "PRAGMA synchronous=FULL");
            // SQLite applies foreign keys per connection, so this is needed at every opening. The
            // schema comes next because the statements after it cannot be prepared without its
            // tables.
            Exec(db, "PRAGMA foreign_keys=ON");
            Exec(db, kSchema);
            // For a known uuid the update changes nothing, but it makes RETURNING yield the
            // existing id; DO NOTHING would return no row.
            player = std::make_unique<Statement>(
                db,
                "INSERT INTO players (uuid) VALUES (?1) ON CONFLICT (uuid) DO UPDATE SET "
                "uuid = excluded.uuid RETURNING id");
            post = std::make_unique<Statement>(
                db,
                "INSERT INTO posts (player, device, app_version, body) VALUES (?1, ?2, ?3, ?4)");
            figures = std::make_unique<Statement>(db, kUpsertFigures);
            // IMMEDIATE takes the write lock at the start, so any wait for another writer happens
            // here and not halfway through a post.
            begin = std::make_unique<Statement>(db, "BEGIN IMMEDIATE");
            commit = std::make_unique<Statement>(db, "COMMIT");
            rollback = std::make_unique<Statement>(db, "ROLLBACK");
        }
    }
    ~Connection() {
        // The statements go before the handle they belong to; left to the members' own
        // destruction, they would be finalised after the close call.
        player.reset();
        post.reset();
        figures.reset();
        begin.reset();
        commit.reset();
        rollback.reset();
        sqlite3_close_v2(db);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db = nullptr;
    std::unique_ptr<Statement> player, post, figures, begin, commit, rollback;
};

SqliteStore::SqliteStore(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout)
    : file_(file), busyTimeout_(busyTimeout) {
    std::error_code error;
    // Follows links, so a link to a regular file is accepted. A missing file passes and is created
    // by the writer.
    const auto status = std::filesystem::status(file, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw StoreSettingsError(file.string() + " is not a regular file");
    writer_ = std::make_unique<Connection>(file, true, busyTimeout_);
}

// Defined here because destroying the unique_ptr members needs the complete Connection type.
SqliteStore::~SqliteStore() = default;

void SqliteStore::Keep(const StatsPost& post, std::string_view body) {
    const std::lock_guard lock(writing_);
    Connection& c = *writer_;
    // Stands outside the try block: if it throws, no transaction has begun and there is nothing to
    // undo.
    c.begin->Step();
    c.begin->Reset();
    try {
        c.player->Bind(1, post.player);
        if (c.player->Step() != SQLITE_ROW)
            throw StoreUnavailable("the database gave no player number");
        const std::int64_t player = sqlite3_column_int64(c.player->Get(), 0);
        c.player->Step();  // to its end, so that the statement is done before the next
        c.player->Reset();

        c.post->Bind(1, player);
        c.post->Bind(2, post.device);
        c.post->Bind(3, post.appVersion);
        c.post->Bind(4, body);
        c.post->Step();
        c.post->Reset();
        // Read straight after the insert into posts, before another insert can change it.
        const std::int64_t postId = sqlite3_last_insert_rowid(c.db);

        // The upsert keeps the start count of the first solution. Posts with 3 starts and 0 moves,
        // then 5 starts and 12 moves, then 9 starts store 0, 5 and again 5. A late post with 4
        // starts fails the WHERE clause and changes nothing, which is not an error.
        for (const LevelFigures& level : post.levels) {
            c.figures->Bind(1, player);
            c.figures->Bind(2, level.level);
            c.figures->Bind(3, level.starts);
            c.figures->Bind(4, level.moves);
            c.figures->Bind(5, level.seconds);
            c.figures->Bind(6, level.totalSeconds);
            c.figures->Bind(7, postId);
            c.figures->Step();
            c.figures->Reset();
        }
        c.commit->Step();
        c.commit->Reset();
    } catch (...) {
        c.player->Reset();
        c.post->Reset();
        c.figures->Reset();
        c.commit->Reset();
        // Some errors make SQLite roll back by itself, and a second ROLLBACK would then fail. The
        // step is called directly rather than through Step, so that a failing rollback cannot
        // replace the exception being passed on.
        if (!sqlite3_get_autocommit(c.db)) {
            sqlite3_step(c.rollback->Get());
            c.rollback->Reset();
        }
        throw;
    }
}

void SqliteStore::ReadFigures(const std::function<void(const StoredFigures&)>& row) {
    // Held while the callback runs, so `row` must not call a read method of this store.
    const std::lock_guard lock(reading_);
    // A failed opening leaves `reader_` null, and the next call tries again.
    if (!reader_)
        reader_ = std::make_unique<Connection>(file_, false, busyTimeout_);
    Statement select(reader_->db,
                     "SELECT player, level, starts, moves, seconds, starts_to_solve FROM figures");
    StoredFigures figures;
    while (select.Step() == SQLITE_ROW) {
        sqlite3_stmt* s = select.Get();
        figures.player = sqlite3_column_int64(s, 0);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        // The view points into SQLite's memory and holds only until the next step; a callback that
        // keeps the level name must copy it.
        figures.level = std::string_view(text ? text : "",
                                         static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
        figures.starts = sqlite3_column_int(s, 2);
        figures.moves = sqlite3_column_int(s, 3);
        figures.seconds = sqlite3_column_int(s, 4);
        figures.startsToSolve = sqlite3_column_int(s, 5);
        row(figures);
    }
}

std::int64_t SqliteStore::PostCount() {
    const std::lock_guard lock(reading_);
    if (!reader_)
        reader_ = std::make_unique<Connection>(file_, false, busyTimeout_);
    Statement count(reader_->db, "SELECT count(*) FROM posts");
    // A count without grouping yields exactly one row, so the result needs no test.
    count.Step();
    return sqlite3_column_int64(count.Get(), 0);
}

void SqliteStore::ReadPosts(const std::function<void(std::string_view body)>& post) {
    const std::lock_guard lock(reading_);
    if (!reader_)
        reader_ = std::make_unique<Connection>(file_, false, busyTimeout_);
    // Ids rise with each insert, so the bodies come in the order in which they were kept. Each
    // view ends with its callback.
    Statement select(reader_->db, "SELECT body FROM posts ORDER BY id");
    while (select.Step() == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 0));
        post(std::string_view(text ? text : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(select.Get(), 0))));
    }
}

}  // namespace glissade::stats
