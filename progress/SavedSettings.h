#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "progress/UserSettings.h"

namespace glissade {

// The settings file, "settings.save" in the data folder. The settings of a run belong to
// its GameSession, which reads and writes them through here.
class SavedSettings {
  public:
    static constexpr const char* kFileName = "settings.save";

    // The defaults when the file is missing or damaged; a damaged file is first set aside
    // as "settings.save.damaged-<date>", and the warning says so.
    static UserSettings Load(const std::filesystem::path& file);
    // Replaces the file atomically, under the data folder's lock; a damaged file there is
    // set aside first. Throws when writing fails.
    static void Write(const std::filesystem::path& file, const UserSettings& settings);

    static std::string Encode(const UserSettings& settings);
    static UserSettings Decode(std::string_view bytes);  // throws on anything damaged
};

}  // namespace glissade
