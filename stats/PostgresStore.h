#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <string>
#include <vector>

#include "stats/StatsStore.h"

namespace glissade::stats {

// The posts in a PostgreSQL database, which several collectors may share (the schema is
// made once, under a lock of the server's). At most `connections` connections are open; a
// connection that breaks is dropped and a new one made when next needed, so a server that
// was down is used again once it is back.
class PostgresStore : public StatsStore {
  public:
    PostgresStore(std::string url, int connections);
    ~PostgresStore() override;

    void Keep(const StatsPost& post, std::string_view body) override;
    void ReadFigures(const std::function<void(const StoredFigures&)>& row) override;
    std::int64_t PostCount() override;
    void ReadPosts(const std::function<void(std::string_view body)>& post) override;

  private:
    class Lease;
    std::unique_ptr<pqxx::connection> Acquire();
    void Release(std::unique_ptr<pqxx::connection> connection);
    std::unique_ptr<pqxx::connection> Connect();

    std::string url_;
    int limit_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    int open_ = 0;
    bool schemaMade_ = false;
};

}  // namespace glissade::stats
