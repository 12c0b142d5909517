#pragma once

// The two databases every case of the collector runs on: a SQLite file in a temporary
// folder, and a database of its own on a PostgreSQL server the tests start.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "tests/stats/StatsPeers.h"

namespace glissade::stats::testing {

enum class Backend { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

// One server for the whole test program (initdb takes a while), stopped at its end.
inline PostgresServer& SharedPostgres() {
    static PostgresServer server;
    return server;
}

class Folder {
  public:
    Folder() {
        char pattern[] = "/tmp/glissade-stats-test-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A fresh, empty database on `backend`; its URL.
inline std::string NewDatabase(Backend backend, const Folder& folder) {
    if (backend == Backend::Sqlite)
        return "sqlite:" + (folder.Path() / "stats.db").string();
    return SharedPostgres().NewDatabase();
}

}  // namespace glissade::stats::testing
