#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "engine/core/Engine.h"
#include "progress/LevelManager.h"

namespace glissade {

class GameSession;

// The game's scenes for a window: the home screen and the menus, every level of the
// catalogue at its build index, each
// level controller saving into the session and posting through its sender, so that
// restart and the next level load by index as the game plays them.
struct GameScenes {
    std::shared_ptr<const GameAssets> assets;
    std::shared_ptr<const LevelManager> catalogue;
    std::vector<std::shared_ptr<const LevelData>> levels;  // the catalogue's, read once
    int startBuildIndex = 0;                               // the scene to open
};

// Registers the scenes and picks the first: `level` when given (a level file outside the
// catalogue gets a scene of its own after the catalogue's), else the home screen. The
// session takes the catalogue. On a fault in the content prints it and gives nothing.
std::optional<GameScenes> RegisterGameScenes(engine::Engine& engine, GameAssets assets,
                                             std::shared_ptr<GameSession> session,
                                             const LevelData* level);

}  // namespace glissade
