#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "stats/StatsPost.h"

namespace glissade::stats {

// The database cannot be reached or cannot take the post now (the server is down, the disk
// is full): the post is not kept, and the sender may try again later.
class StoreUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A database address that cannot be used (a bad URL, a path that is no regular file).
class StoreSettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One player's latest figures on one level, as the report reads them.
struct StoredFigures {
    std::int64_t player = 0;  // the store's own number for the player
    std::string_view level;   // valid only during the callback
    std::int32_t starts = 0;
    std::int32_t moves = 0;
    std::int32_t seconds = 0;
    // Starts when the level was first seen solved; 0 while unsolved.
    std::int32_t startsToSolve = 0;
};

// Where the posts are kept: every post verbatim, and each player's latest figures per level.
// Safe to call from several threads at once.
class StatsStore {
  public:
    virtual ~StatsStore() = default;
    // Keeps the post and its figures in one transaction: all of it or, on a throw, none.
    // Throws StoreUnavailable.
    virtual void Keep(const StatsPost& post, std::string_view body) = 0;
    // Calls `row` for the latest figures of every player and level. Throws StoreUnavailable.
    virtual void ReadFigures(const std::function<void(const StoredFigures&)>& row) = 0;
    // The posts kept, and each one's body, in the order kept. Throws StoreUnavailable.
    virtual std::int64_t PostCount() = 0;
    virtual void ReadPosts(const std::function<void(std::string_view body)>& post) = 0;
};

// Opens (and makes, the first time) the store a URL names: "sqlite:PATH" (a file, relative
// to the working folder) or "postgresql://..." (libpq's URI form). `connections` bounds the
// connections kept to a server. A PostgreSQL server that is down is no error here: each call
// tries again. Throws StoreSettingsError, and StoreUnavailable for a SQLite file that cannot
// be opened.
std::unique_ptr<StatsStore> OpenStore(const std::string& url, int connections);

// The URL without its password, for messages.
std::string UrlForDisplay(std::string_view url);

}  // namespace glissade::stats
