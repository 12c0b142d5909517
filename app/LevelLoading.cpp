/*
 * Finds a level by file path or by catalogue name and loads it, then puts it into an engine as a
 * scene. A command calls the loader that turns content errors into a printed message and an empty
 * result, and passes the assets and level it gets back to the scene starter.
 */
#include "app/LevelLoading.h"

#include <fmt/format.h>

#include "content/ContentError.h"
#include "content/LevelSceneBuilder.h"

namespace glissade {

LevelData LoadNamedLevel(const GameAssets& assets, const std::string& levelOrFile) {
    const std::filesystem::path asGiven(levelOrFile);
    const bool isFile = std::filesystem::is_regular_file(asGiven);
    const std::filesystem::path file =
        isFile ? asGiven : assets.contentFolder / "levels" / (levelOrFile + ".toml");
    // An existing file wins over a catalogue name, so only the built path still needs checking
    // here.
    if (!isFile && !std::filesystem::is_regular_file(file)) {
        throw ContentError(file,
                           fmt::format("no level named '{}': give a level file, or the name of "
                                       "one in {}",
                                       levelOrFile, (assets.contentFolder / "levels").string()));
    }
    return LoadLevelFile(file, static_cast<int>(assets.colorSchemeManager->colorSchemes.size()));
}

std::optional<CommandLevel> LoadLevelForCommand(const std::string& levelOrFile) {
    try {
        CommandLevel loaded;
        loaded.assets = LoadGameAssets(DefaultContentFolder());
        loaded.level = LoadNamedLevel(loaded.assets, levelOrFile);
        return loaded;
    } catch (const ContentError& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return std::nullopt;
    }
}

void StartLevelScene(engine::Engine& engine, const GameAssets& assets, const LevelData& level) {
    // The builder keeps references, so assets and level must outlive every build of this scene.
    engine.RegisterScene(
        kFirstLevelBuildIndex, level.reference.levelName,
        [&assets, &level](engine::Scene& scene) { BuildLevelScene(scene, level, assets); });
    engine.LoadSceneNow(kFirstLevelBuildIndex);
}

}  // namespace glissade
