#pragma once

#include <cstdint>
#include <filesystem>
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

// Applies the common options to the program: the random seed and the data folder.
// Returns the data folder in use.
std::filesystem::path ApplyCommonOptions(const CommonOptions& options);

}  // namespace glissade
