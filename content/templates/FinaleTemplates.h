#pragma once

#include <memory>

#include "content/GameAssets.h"
#include "engine/animation/Timeline.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/core/Scene.h"
#include "theme/ColorScheme.h"

namespace glissade {

class Block;

// The final level's ending: the cut scene that follows the final piece and the curtain
// that clears the board and opens the credits.

// A curtain pad stays out of play, unseen, until the curtain fades it in.
void HideUntilCurtain(engine::Entity& pad);

// The cut scene, a few calm seconds: the camera draws back over the board, the screen
// dims, two short lines come and go to a chime, the screen clears, and the final
// curtain's entity ("curtain") comes alive. Its bindings: "camera", "cover", "line",
// "curtain".
std::shared_ptr<const engine::Timeline> FinaleCutScene();

// Adds the cut scene (its player and what it shows) and the final curtain, inactive, to
// the level, and gives the cut-scene player for the pad that starts it. `playerBlock` is
// the block the curtain takes away first; none leaves every block to be pushed.
engine::TimelinePlayer& AddFinale(engine::Scene& scene, Block* playerBlock,
                                  const ColorScheme& scheme, const GameAssets& assets);

}  // namespace glissade
