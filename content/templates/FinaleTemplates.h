#pragma once

#include <memory>

#include "content/GameAssets.h"
#include "engine/animation/Timeline.h"
#include "engine/core/Scene.h"
#include "theme/ColorScheme.h"

namespace glissade {

class Block;

// The final level's ending: the Quintor on its square, the cut scene that follows it and
// the curtain that clears the board and opens the credits.

// The Quintor pad: its picture and a trigger area covering the square.
engine::Template QuintorTemplate();

// A curtain zapper stays out of play, unseen, until the curtain fades it in.
void HideUntilCurtain(engine::Entity& zapper);

// The cut scene, a few calm seconds: the camera draws back over the board, the screen
// dims, two short lines come and go to a chime, the screen clears, and the final
// curtain's entity ("curtain") comes alive. Its bindings: "camera", "cover", "line",
// "curtain".
std::shared_ptr<const engine::Timeline> FinaleCutScene();

// Adds the cut scene (its player and what it shows) and the final curtain, inactive, to
// the level, and hands the cut-scene player to the Quintor. `playerBlock` is the block
// the curtain takes away first; none leaves every block to be pushed.
void AddFinale(engine::Scene& scene, engine::Entity& quintor, Block* playerBlock,
               const ColorScheme& scheme, const GameAssets& assets);

}  // namespace glissade
