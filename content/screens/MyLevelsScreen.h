#pragma once

#include "content/GameAssets.h"
#include "engine/core/Scene.h"

namespace glissade {

// The player's own levels: each with its picture, title, par and best, to play, edit, share,
// copy or delete (after asking); a new one in the editor; one imported from a code pasted in,
// played and offered to be kept.
void BuildMyLevelsScreen(engine::Scene& scene, const GameAssets& assets);

// Makes the level of a code (or of a link with `#level=CODE`) the scene at
// kOwnLevelBuildIndex, to play, leaving for My levels, where it is offered to be kept. Gives
// the fault when the code is no level; nothing happens then.
std::string RegisterLevelCode(engine::Engine& engine, const GameAssets& assets,
                              const std::string& code);
// The same, and the level loads at the end of the frame.
std::string OpenLevelCode(engine::Engine& engine, const GameAssets& assets,
                          const std::string& code);

}  // namespace glissade
