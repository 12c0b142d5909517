#pragma once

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

class GameSession;

// The run's session from the common options: the data folder and the random seed.
std::shared_ptr<GameSession> OpenSession(const CommonOptions& options);

}  // namespace glissade
