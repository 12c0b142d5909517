#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "progress/UserSettings.h"

namespace glissade {

// The one settings record of the run, kept in "settings.save" in the data folder.
class SavedSettings {
  public:
    static constexpr const char* kFileName = "settings.save";

    // Loaded on first read; the defaults when the file is missing or damaged.
    static UserSettings& Settings();
    // Writes the settings and makes them the shared ones. Throws when writing fails; the
    // shared settings then stay as they were.
    static void SaveSettings(const UserSettings& settings);
    // Where the settings live; forgets settings already loaded from elsewhere.
    static void UseDataFolder(const std::filesystem::path& folder);

    static std::string Encode(const UserSettings& settings);
    static UserSettings Decode(std::string_view bytes);  // throws on anything damaged

  private:
    static UserSettings LoadSettings();
    static std::unique_ptr<UserSettings> settings_;
    static std::filesystem::path SettingsFilename;
};

}  // namespace glissade
