#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace glissade {

// Options every command understands.
struct CommonOptions {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::uint32_t> seed;
};

// Applies the common options to the program: the random seed and the data folder.
// Returns the data folder in use.
std::filesystem::path ApplyCommonOptions(const CommonOptions& options);

}  // namespace glissade
