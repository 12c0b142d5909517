#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glissade::stats {

// A post is at most this large; anything larger is refused unread.
inline constexpr std::size_t kMaxPostBytes = 64 * 1024;

// One level line of a save game's statistics.
struct LevelFigures {
    std::string level;  // the level's name, as the save game names it
    std::int32_t starts = 0;
    std::int32_t moves = 0;    // moves of the last completion; 0 while unsolved
    std::int32_t seconds = 0;  // seconds of the last completion; 0 while unsolved
    std::int32_t totalSeconds = 0;
};

// What the game posts to /Log after every completion: the device, the game's version, the
// player's anonymous id and the figures of every level the player has started.
struct StatsPost {
    std::string device;
    std::string appVersion;
    std::string player;  // a version-4 id, lower case
    std::vector<LevelFigures> levels;
};

struct PostCheck {
    std::optional<StatsPost> post;
    std::string reason;  // one line, when refused
};

// Reads and checks a post's body: valid UTF-8 without control characters, the three header
// lines, a version-4 player id, and level lines of figures from 0 to 2^31-1, each level at
// most once. A level's name is taken verbatim, quotes and commas included: the four figures
// are read from the line's end.
PostCheck CheckPost(std::string_view body);

// Whether `type` (a Content-Type header) is the plain UTF-8 text the game sends.
bool IsPostContentType(std::string_view type);

}  // namespace glissade::stats
