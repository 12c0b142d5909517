// Writes the seeds of the save game and settings targets with the game's own writers: a
// fresh save, one part way through the game and the settings both ways.
#include <cstdio>
#include <filesystem>
#include <string>

#include "progress/SaveGameFile.h"
#include "progress/SavedSettings.h"
#include "progress/SceneReference.h"
#include "progress/UserSettings.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SAVE_SEED_DIR SETTINGS_SEED_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path saves = argv[1];
    const std::filesystem::path settings = argv[2];
    std::filesystem::create_directories(saves);
    std::filesystem::create_directories(settings);

    glissade::SaveGameFile fresh(saves / "new-game.save");
    fresh.Save();

    glissade::SaveGameFile played(saves / "part-way.save");
    played.SetLevelMenuScrollPosition(0.25f);
    // Shipped levels, by the guid their files give them.
    const char* levels[][2] = {{"0b6f1c1e-2d7a-4f0e-9a44-6a1d5c3e7b21", "first-flick"},
                               {"c7e1a9b0-4f2d-4d8e-b6a3-9e0c5f7d1a24", "backstop"},
                               {"c85ba374-14cc-4548-8700-34c9b3bdab07", "wormhole"}};
    for (const auto& [guid, name] : levels) {
        glissade::SceneReference scene;
        scene.guid = guid;
        scene.levelName = name;
        played.LevelStarted(scene);
        played.LevelStarted(scene);
        played.LevelExited(scene, 40);
        played.LevelCompleted(scene, 12, 95);
    }
    played.Save();

    glissade::SavedSettings::Write(settings / "defaults.save", glissade::UserSettings{});
    glissade::SavedSettings::Write(
        settings / "quiet-reviewed.save",
        glissade::UserSettings{.SoundOn = false, .ReviewRequested = true});
    return 0;
}
