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
};

// "WIDTHxHEIGHT" in pixels, for windows and screenshots.
bool ParseSize(const std::string& text, int& width, int& height);
// The same, printing what is wrong with a bad size.
bool ParseSizeOption(const std::string& text, int& width, int& height);

class GameSession;

// The run's session from the common options: the data folder and the random seed.
std::unique_ptr<GameSession> OpenSession(const CommonOptions& options);

}  // namespace glissade
