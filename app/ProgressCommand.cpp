#include "app/ProgressCommand.h"

#include <fmt/format.h>

#include "progress/GameSession.h"

namespace glissade {

int RunProgress(const CommonOptions& common, bool reset) {
    const auto session = OpenSession(common);
    SaveGameFile& save = session->SaveGame();
    if (reset)
        save.Reset();
    fmt::print("{}", save.CSV());
    return 0;
}

int RunSettings(const CommonOptions& common, const std::optional<std::string>& sound) {
    const auto session = OpenSession(common);
    UserSettings& settings = session->Settings();
    if (sound) {
        if (*sound != "on" && *sound != "off") {
            fmt::print(stderr, "glissade: --sound takes 'on' or 'off', not '{}'\n", *sound);
            return 2;
        }
        settings.SoundOn = *sound == "on";
        session->SaveSettings(settings);
    }
    fmt::print("sound {}\n", settings.SoundOn ? "on" : "off");
    return 0;
}

}  // namespace glissade
