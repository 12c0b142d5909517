#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace glissade {

// Options every command understands.
struct CommonOptions {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::uint32_t> seed;
    // The report settings file; else reports.toml in the data folder.
    std::optional<std::filesystem::path> reports;
};

// Window and screenshot sizes, in pixels, on each side.
inline constexpr int kMinimumSize = 16;
inline constexpr int kMaximumSize = 8192;

// "WIDTHxHEIGHT" (the x in either case), two whole numbers of up to five digits.
bool ParseWidthByHeight(const std::string& text, int& width, int& height);
// The same in pixels, each within the limits above.
bool ParseSize(const std::string& text, int& width, int& height);
// What is wrong with a size, for the command line; empty when it is good.
std::string SizeProblem(const std::string& text);
// The same as ParseSize, printing what is wrong with a bad size.
bool ParseSizeOption(const std::string& text, int& width, int& height);

// "on" or "off" in any case; nothing for anything else.
std::optional<bool> ParseOnOff(const std::string& text);

// What one position the solver keeps costs, at most, in its searches and its statistics
// (which keep every move between positions too), measured on open boards of up to twelve
// blocks: in memory, 175 to 195 bytes a position for a search and 200 for the statistics.
// A process's limits count addresses, reserved ahead as arrays grow, and each thread's own
// pool of the allocator reserves 64 MB of them at once: a search's statistics reach
// 626 MB of addresses at 100,000 positions and 776 MB at 1,000,000. The figures leave
// room above those.
inline constexpr std::size_t kSearchBytesPerPosition = 250;
inline constexpr std::size_t kSearchAddressBytesPerPosition = 300;
// Why a search of `states` positions cannot be allowed within the memory this run may
// take (the rest of the program allowed for), or nothing when it can.
std::string MaxStatesProblem(std::size_t states);
// What a search that ran out of memory tells the user.
std::string OutOfMemoryText();

class GameSession;

// The run's session from the common options: the data folder and the random seed.
std::shared_ptr<GameSession> OpenSession(const CommonOptions& options);

}  // namespace glissade
