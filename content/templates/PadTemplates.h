#pragma once

#include <string>
#include <vector>

#include "content/LevelFile.h"
#include "engine/core/Scene.h"
#include "theme/ColorScheme.h"

namespace glissade {

// Floor pads other than targets, each with its picture and a trigger area covering the
// square.
engine::Template StopTemplate(const ColorScheme& scheme);
engine::Template ZapperTemplate(const ColorScheme& scheme);
// A rotation pad: an arrow curving the way it turns and as far round, with the amount
// written in its middle; the stopping kind also catches passing blocks and stands on a
// stop sign.
engine::Template RotateTemplate(const LevelPadEntry& entry, const ColorScheme& scheme);
engine::Template SwitchTemplate(const ColorScheme& scheme);
// The pads of a pair; the builder links each to the other through PairedObject.
engine::Template VortexTemplate(const ColorScheme& scheme);
engine::Template ClonerTemplate(const ColorScheme& scheme);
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
// The burst of sparks a zapper leaves where it destroyed a block, in the scheme's
// highlight-to-block colour range.
engine::Template ZapEffectTemplate(const ColorScheme& scheme);
// The burst on every target when the level is solved: bigger, slower and longer than a
// zap, in the target's colours.
engine::Template EndOfLevelEffectTemplate(const ColorScheme& scheme);

}  // namespace glissade
