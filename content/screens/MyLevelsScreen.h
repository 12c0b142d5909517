#pragma once

#include "content/GameAssets.h"
#include "engine/core/Scene.h"

namespace glissade {

// The player's own levels: each with its picture, title, par and best, to play, edit, share,
// copy or delete (after asking); a new one in the editor; one imported from a code pasted in,
// played and offered to be kept.
void BuildMyLevelsScreen(engine::Scene& scene, const GameAssets& assets);

// Opens a level from a code (or a link with `#level=CODE`) to play, leaving for My levels,
// where it is offered to be kept. Gives the fault when the code is no level; nothing happens
// then.
std::string OpenLevelCode(engine::Engine& engine, const GameAssets& assets,
                          const std::string& code);

}  // namespace glissade
