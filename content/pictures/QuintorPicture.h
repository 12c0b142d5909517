#pragma once

#include "engine/render/Image.h"

namespace glissade {

// The Quintor on the board, white and grey on transparent for tinting with the level's
// target colour: the last piece of the puzzle (the jigsaw piece of its gadget icon) lit
// from within, in a halo ringed by five bright points, one square across.
inline constexpr const char* kQuintorPicture = "quintor";

// Paints it into `registry` under that name.
void AddQuintorPicture(engine::PictureRegistry& registry);

}  // namespace glissade
