#include "app/ProgressCommand.h"

#include <memory>

#include <fmt/format.h>

#include "app/CommandValidators.h"
#include "progress/GameSession.h"

namespace glissade {

namespace {

// Names the columns of the per-level rows of the statistics export.
constexpr const char* kLevelColumns =
    "level, starts, moves to complete, seconds to complete, seconds played\n";

// The export as the log server receives it, with the level rows' header put in for a
// reader: the export itself carries none. Its key lines start with '_'; each level row
// starts with the quoted level name.
std::string WithLevelHeader(const std::string& csv) {
    std::size_t at = 0;
    while (at < csv.size() && csv[at] == '_') {
        const std::size_t end = csv.find('\n', at);
        if (end == std::string::npos)
            return csv;
        at = end + 1;
    }
    if (at == csv.size())
        return csv;  // no level played yet: no table to head
    return csv.substr(0, at) + kLevelColumns + csv.substr(at);
}

}  // namespace

int RunProgress(const CommonOptions& common, bool reset) {
    const auto session = OpenSession(common);
    SaveGameFile& save = session->SaveGame();
    if (reset)
        save.Reset();
    fmt::print("{}", WithLevelHeader(save.CSV()));
    return 0;
}

int RunSettings(const CommonOptions& common, const std::optional<std::string>& sound) {
    const auto session = OpenSession(common);
    UserSettings& settings = session->Settings();
    if (sound) {
        const std::optional<bool> on = ParseOnOff(*sound);
        if (!on) {
            fmt::print(stderr, "glissade: --sound takes on or off, not '{}'\n", *sound);
            return 2;
        }
        settings.SoundOn = *on;
        session->SaveSettings(settings);
    }
    fmt::print("sound {}\n", settings.SoundOn ? "on" : "off");
    return 0;
}

Command AddProgressCommand(const CommandLine& line) {
    auto reset = std::make_shared<bool>(false);
    CLI::App* command =
        line.app.add_subcommand("progress", "Print the save game's statistics as CSV text");
    command->add_flag("--reset", *reset, "Start a new game first (keeps the settings)");
    return {command, [&common = line.common, reset] { return RunProgress(common, *reset); }};
}

Command AddSettingsCommand(const CommandLine& line) {
    auto sound = std::make_shared<std::optional<std::string>>();
    CLI::App* command = line.app.add_subcommand("settings", "Print or change the settings");
    command->add_option("--sound", *sound, "Turn the sound on or off (in any case)")
        ->type_name("on|off")
        ->check(OnOff());
    return {command, [&common = line.common, sound] { return RunSettings(common, *sound); }};
}

}  // namespace glissade
