#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>

#include "stats/StatsStore.h"

struct sqlite3;

namespace glissade::stats {

// The posts in a SQLite file (write-ahead log, every commit on disk before its answer).
// One connection writes, under a lock: SQLite takes one writer at a time anyway, and a
// second connection reads, so that a report does not hold up the posts.
class SqliteStore : public StatsStore {
  public:
    // Throws StoreSettingsError for a path that is no regular file, StoreUnavailable when
    // the file cannot be opened or made.
    // A post waits up to `busyTimeout` for another program's hold on the file.
    explicit SqliteStore(const std::filesystem::path& file,
                         std::chrono::milliseconds busyTimeout = std::chrono::seconds(5));
    ~SqliteStore() override;

    void Keep(const StatsPost& post, std::string_view body) override;
    void ReadFigures(const std::function<void(const StoredFigures&)>& row) override;
    std::int64_t PostCount() override;
    void ReadPosts(const std::function<void(std::string_view body)>& post) override;

  private:
    struct Connection;
    std::filesystem::path file_;
    std::chrono::milliseconds busyTimeout_;
    std::mutex writing_;
    std::unique_ptr<Connection> writer_;
    std::mutex reading_;
    std::unique_ptr<Connection> reader_;
};

}  // namespace glissade::stats
