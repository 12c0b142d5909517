#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "engine/core/Engine.h"

namespace glissade {

// Registers a level that is no level of the catalogue (a board of the editor, one of the
// player's own, one opened from a code) at `buildIndex`, played in the real level scene,
// leaving for `leaveTo` (the completion dialog's way out says where: `leaveCaption`). The
// catalogue's save game never hears of it: `solved` is told of each solve with its moves instead.
// The level's Next plays it again.
void RegisterOwnLevel(engine::Engine& engine, const GameAssets& assets,
                      std::shared_ptr<LevelData> level, int buildIndex, int leaveTo,
                      std::string leaveCaption, std::function<void(int moves)> solved);

// The same for one of the player's own levels at kOwnLevelBuildIndex: its solves go into
// the player's results of their own levels.
void RegisterMyLevel(engine::Engine& engine, const GameAssets& assets, LevelData level,
                     int leaveTo);
// Registers it and loads it at the end of the frame.
void PlayOwnLevel(engine::Engine& engine, const GameAssets& assets, LevelData level, int leaveTo);

}  // namespace glissade
