#pragma once

#include <string>
#include <vector>

#include "content/LevelFile.h"
#include "engine/core/Scene.h"
#include "theme/ColorScheme.h"

namespace glissade {

// The pads lie over the floor, the wires and their backing discs, under the blocks.
inline constexpr int kPadOrder = 5;
// Gives a pad its trigger area, a square of `size` about its centre.
void AddTriggerArea(engine::Entity& root, float size = 1);
// The level's "Circuit" layer: a wire on every wired square, joined to its wired
// neighbours, coloured by the switches.
engine::Template CircuitTemplate(std::vector<engine::Cell> cells, const ColorScheme& scheme);
// Under the walls: the front face and shadow of every wall square, which make the walls
// stand up from the floor.
engine::Template WallReliefTemplate(std::vector<engine::Cell> cells, const ColorScheme& scheme);
// Lays a pad that a wire may run into on a disc of the floor's colour, which covers the
// wire's end under the pad's picture.
void AddPadBacking(engine::Entity& root, const ColorScheme& scheme);
// Gives a pad the badge that shows it over the corner of a block resting on it: a disc
// with `symbol` on it in `symbolColor` (the pad's look may recolour it as its state changes).
void AddPadBadge(engine::Entity& root, const std::string& symbol, engine::Color symbolColor,
                 const ColorScheme& scheme);
// The burst of sparks left where a block was destroyed, in the scheme's
// highlight-to-block colour range.
engine::Template ZapEffectTemplate(const ColorScheme& scheme);
// The burst on every target when the level is solved: bigger, slower and longer than a
// zap, in the target's colours.
engine::Template EndOfLevelEffectTemplate(const ColorScheme& scheme);

}  // namespace glissade
