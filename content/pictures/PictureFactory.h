#pragma once

#include "engine/render/Image.h"

namespace glissade {

// Paints every picture the game draws (blocks, glows, arrows, digits, tiles and gadget
// icons) and adds it to `registry` under its name. The pictures are white or grey on
// transparent, because sprites are tinted by multiplying with their colour.
void AddGamePictures(engine::PictureRegistry& registry);

}  // namespace glissade
