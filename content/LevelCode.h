#pragma once

// Level codes: a level as a short line of text that a player can paste into a chat, and
// that opens the same level on every build of the game, the browser's too. A code is made
// from the level alone (its board, its blocks and pads, its title, scheme, gadgets and par),
// never from the file it was read from. docs/level-codes.md gives the format in full.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/LevelFile.h"

namespace glissade {

// The character that starts every code this build writes.
inline constexpr char kLevelCodeVersion = '1';
// No level a file may hold needs a longer code; anything longer is refused unread.
inline constexpr std::size_t kMaxLevelCodeChars = 1400;
// A title or a name longer than this (in UTF-8 bytes) does not go into a code.
inline constexpr std::size_t kMaxLevelCodeTextBytes = 120;

// The level's code. Throws ContentError for a level no code can carry: a title or name
// beyond kMaxLevelCodeTextBytes, or a block or pad off the floor.
std::string EncodeLevelCode(const LevelData& level);

// The level of a code (a whole link with "#level=CODE" is taken too, and spaces around it
// are ignored). The level is read as a level file is, with the same limits and checks; its
// guid is made from the code, so that the same code always gives the same level, and its
// name is the title's, unless the code gives one. Throws ContentError with one message
// saying what is wrong: a code that is damaged, cut short, foreign, oversized, of another
// version, with a wrong checksum, or whose level is no level the game can play.
LevelData DecodeLevelCode(std::string_view code, int schemeCount);

// A code of the version this build writes around `body`, the level's bytes: its length
// before it and its checksum after. For tools and tests that write codes of their own.
std::string WrapLevelCodeBody(const std::vector<std::uint8_t>& body);

// A level name made from a title: lower-case letters and digits, with '-' between words
// ("Opposites Attract" gives "opposites-attract"); "my-level" for a title with none.
std::string LevelNameFromTitle(std::string_view title);

}  // namespace glissade
