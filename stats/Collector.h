#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "stats/LevelCatalogue.h"
#include "stats/StatsStore.h"

namespace httplib {
class Server;
}

namespace glissade::stats {

struct CollectorSettings {
    std::string host = "127.0.0.1";
    int port = 8081;  // 0: a free one
    // Connections served at once, and accepted connections that may wait for a worker.
    int workers = 16;
    int waiting = 64;
    // The page origins (scheme://host[:port]) whose posts are taken. A post with no Origin
    // (the game's own, from a program) is always taken.
    std::vector<std::string> allowedOrigins;
    // A sender silent for this long is dropped, and a post's body must have come in whole
    // within the second time.
    std::chrono::seconds readTimeout{5};
    std::chrono::seconds bodyTime{30};
};

// The HTTP side of the collector: POST /Log keeps a post, GET /report shows the report.
class Collector {
  public:
    Collector(StatsStore& store, std::vector<CatalogueLevel> catalogue, CollectorSettings settings);
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    // Listens; gives the port. Throws std::runtime_error when it cannot.
    int Listen();
    // Serves until Stop (from any thread).
    void Run();
    void Stop();

  private:
    bool OriginAllowed(const std::string& origin) const;
    void DatabaseState(bool up, const std::string& problem);

    StatsStore& store_;
    std::vector<CatalogueLevel> catalogue_;
    CollectorSettings settings_;
    std::unique_ptr<httplib::Server> server_;
    std::mutex reporting_;  // one report at a time: it reads the whole database
    std::atomic<bool> databaseDown_{false};
    int listening_ = -1;
};

}  // namespace glissade::stats
