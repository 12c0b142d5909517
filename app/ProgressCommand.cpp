#include "app/ProgressCommand.h"

#include <fmt/format.h>

#include "progress/SaveGame.h"
#include "progress/SavedSettings.h"

namespace glissade {

int RunProgress(const CommonOptions& common, bool reset) {
    SaveGame::UseDataFolder(ApplyCommonOptions(common));
    SaveGameFile& save = SaveGame::Current();
    if (reset)
        save.Reset();
    fmt::print("{}", save.CSV());
    return 0;
}

int RunSettings(const CommonOptions& common, const std::optional<std::string>& sound) {
    SavedSettings::UseDataFolder(ApplyCommonOptions(common));
    UserSettings& settings = SavedSettings::Settings();
    if (sound) {
        if (*sound != "on" && *sound != "off") {
            fmt::print(stderr, "glissade: --sound takes 'on' or 'off', not '{}'\n", *sound);
            return 2;
        }
        settings.SoundOn = *sound == "on";
        SavedSettings::SaveSettings(settings);
    }
    fmt::print("sound {}\n", settings.SoundOn ? "on" : "off");
    return 0;
}

}  // namespace glissade
