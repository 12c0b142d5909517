/*
 * Turns the player's preferences into commented TOML text and back, without keeping any state
 * between calls. Decode is strict and throws on a wrong type, while Load catches that, logs it and
 * falls back to the defaults, so a bad file does not stop the game. Write encodes the whole set
 * afresh each time.
 */
#include "progress/PlayerPreferences.h"

#include <fmt/format.h>

#include <toml++/toml.h>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace glissade {

namespace {

constexpr std::size_t kMostBytes = 64 * 1024;  // a few lines; anything larger is no such file
// Encode and Decode share these key names. Renaming one would make Decode skip the value in files
// already written, as it does with any key it does not know, and the player's choice would fall
// back to its default.
constexpr const char* kShareStatistics = "share_statistics";
constexpr const char* kColourScheme = "colour_scheme";
constexpr const char* kVibration = "vibration";

}  // namespace

std::string PreferencesFile::Encode(const PlayerPreferences& preferences) {
    toml::table table;
    table.insert(kShareStatistics, preferences.shareStatistics);
    // An empty scheme is expressed by leaving out the key, which Decode reads back as empty.
    if (!preferences.colourScheme.empty())
        table.insert(kColourScheme, preferences.colourScheme);
    // Tests whether a choice was made, not what it is: an explicit false is written, and only an
    // unset value is left out. Otherwise a player's "off" would come back as "as the system asks".
    if (preferences.vibration)
        table.insert(kVibration, *preferences.vibration);
    std::ostringstream out;
    // A toml::table carries no comments, so the explanations are put in front as text on every
    // write; the parser skips them.
    out << "# The player's choices in Settings, written by the game.\n"
        << "# share_statistics: post play statistics when a level is solved.\n"
        << "# colour_scheme: draw every level in this scheme; left out, each in its own.\n"
        << "# vibration: buzz the phone when a block stops; left out, as the system asks.\n"
        << table << "\n";
    return out.str();
}

PlayerPreferences PreferencesFile::Decode(std::string_view text) {
    toml::table table;
    // Parse errors are rethrown with their line number, which then shows in the warning Load logs.
    try {
        table = toml::parse(text);
    } catch (const toml::parse_error& e) {
        throw std::runtime_error(
            fmt::format("line {}: {}", e.source().begin.line, std::string(e.description())));
    }
    PlayerPreferences preferences;
    for (const auto& [key, value] : table) {
        if (key == kShareStatistics) {
            // value<bool>() also converts integers, so is_boolean() is needed to refuse
            // share_statistics = 1.
            const auto share = value.value<bool>();
            if (!share || !value.is_boolean())
                throw std::runtime_error(fmt::format("{} is not true or false", kShareStatistics));
            preferences.shareStatistics = *share;
        } else if (key == kColourScheme) {
            // Only the type is checked; a name that matches no scheme passes through here.
            if (!value.is_string())
                throw std::runtime_error(fmt::format("{} is not a scheme's name", kColourScheme));
            preferences.colourScheme = *value.value<std::string>();
        } else if (key == kVibration) {
            if (!value.is_boolean())
                throw std::runtime_error(fmt::format("{} is not true or false", kVibration));
            preferences.vibration = *value.value<bool>();
        }
        // A key of a newer build is left for it: this one plays with what it knows.
    }
    return preferences;
}

PlayerPreferences PreferencesFile::Load(const std::filesystem::path& file) {
    const engine::FileRead read = engine::ReadFileLimited(file, kMostBytes);
    if (read.error == engine::FileReadError::Missing)
        return {};
    if (!read.Ok()) {
        engine::log::Warning("the preferences in {} cannot be read ({}); playing with the defaults",
                             file.string(), read.Describe());
        return {};
    }
    // Decode returns a complete set or throws, so one bad value brings back the defaults for all
    // choices, even those read before it.
    try {
        return Decode(read.bytes);
    } catch (const std::exception& e) {
        engine::log::Warning("the preferences in {} are damaged ({}); playing with the defaults",
                             file.string(), e.what());
        return {};
    }
}

void PreferencesFile::Write(const std::filesystem::path& file,
                            const PlayerPreferences& preferences) {
    // The text is complete before the write starts, so a failure in Encode cannot touch the old
    // file.
    engine::WriteFileAtomic(file, Encode(preferences));
}

}  // namespace glissade
