#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace glissade {

// The player's choices that the settings file of old has no place for, kept in a file of
// their own beside it, "preferences.toml" in the data folder (settings.save keeps its
// format, so that older saves load and older builds still read newer ones).
struct PlayerPreferences {
    // Whether the game posts play statistics when a level is solved, as it always has.
    bool shareStatistics = true;
    // The colour scheme every level is drawn in, by its name in data/schemes.toml; empty:
    // each level in its own.
    std::string colourScheme;
    // Whether a block's stop and a zap buzz the phone, where it can; unset: on, unless the
    // system asks for less motion.
    std::optional<bool> vibration = std::nullopt;

    bool VibrationOn(bool systemAsksLessMotion) const {
        return vibration.value_or(!systemAsksLessMotion);
    }

    friend bool operator==(const PlayerPreferences&, const PlayerPreferences&) = default;
};

class PreferencesFile {
  public:
    static constexpr const char* kFileName = "preferences.toml";

    // The defaults when the file is missing; also when it is damaged, with a warning (the
    // file is then left alone until the next change replaces it).
    static PlayerPreferences Load(const std::filesystem::path& file);
    // Replaces the file atomically. Throws when writing fails.
    static void Write(const std::filesystem::path& file, const PlayerPreferences& preferences);

    static std::string Encode(const PlayerPreferences& preferences);
    // Throws std::runtime_error, saying what is wrong, on anything but a preferences file.
    static PlayerPreferences Decode(std::string_view text);
};

}  // namespace glissade
