#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder where the game keeps its files: `override` when given, else
// $XDG_DATA_HOME/glissade, else ~/.local/share/glissade. Created when missing.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& override);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old or the
// new file: write a temporary file beside it, flush it to disk, rename it over the target.
// Throws std::system_error when any step fails; the target is then untouched.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
