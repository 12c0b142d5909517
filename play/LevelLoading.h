#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "engine/core/Engine.h"
#include "flow/BuildIndex.h"

namespace glissade {

// The file of a level given as a file, or as the name of a level in the content folder;
// nothing when there is neither.
std::optional<std::filesystem::path> FindLevelFile(const GameAssets& assets,
                                                   const std::string& levelOrFile);

// A level file, or the name of a level in the content folder. Throws ContentError.
LevelData LoadNamedLevel(const GameAssets& assets, const std::string& levelOrFile);

// Up to five of `names` close to `typed` (a few letters wrong, or sharing its beginning or a
// part of it), closest first.
std::vector<std::string> NearNames(const std::string& typed, const std::vector<std::string>& names);

// The game's content and one level for a command; on a fault prints it and gives nothing.
struct CommandLevel {
    GameAssets assets;
    LevelData level;
};
// A level given as "code:CODE" is the level of a level code.
inline constexpr std::string_view kCodePrefix = "code:";

// The game's content alone; on a fault prints it and gives nothing.
std::optional<GameAssets> LoadAssetsForCommand();
std::optional<CommandLevel> LoadLevelForCommand(const std::string& levelOrFile);

// Registers the level as a scene and loads it now (outside a frame).
void StartLevelScene(engine::Engine& engine, const GameAssets& assets, const LevelData& level);

}  // namespace glissade
