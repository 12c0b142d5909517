#pragma once

#include <vector>

#include "content/LevelFile.h"
#include "engine/core/Scene.h"
#include "theme/ColorScheme.h"

namespace glissade {

// Floor pads other than targets, each with its picture and a trigger area covering the
// square.
engine::Template StopTemplate();
engine::Template ZapperTemplate(const ColorScheme& scheme);
// A rotation pad with its turning arrows; the stopping kind also catches passing blocks
// and shows a stop ring under the arrows.
engine::Template RotateTemplate(const LevelPadEntry& entry, const ColorScheme& scheme);
engine::Template SwitchTemplate();
// The pads of a pair; the builder links each to the other through PairedObject.
engine::Template VortexTemplate();
engine::Template ClonerTemplate();
// The level's "Circuit" layer: a tile on every wired square, coloured by the switches.
engine::Template CircuitTemplate(std::vector<engine::Cell> cells, const ColorScheme& scheme);
// The burst of sparks a zapper leaves where it destroyed a block, in the scheme's
// highlight-to-block colour range.
engine::Template ZapEffectTemplate(const ColorScheme& scheme);
// The burst on every target when the level is solved: bigger, slower and longer than a
// zap, in the target's colours.
engine::Template EndOfLevelEffectTemplate(const ColorScheme& scheme);

}  // namespace glissade
