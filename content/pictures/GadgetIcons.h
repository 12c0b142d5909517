#pragma once

#include <string>

#include "engine/render/Image.h"
#include "progress/PuzzleGadget.h"

namespace glissade {

// Every gadget has an icon in two forms, white on transparent for tinting: filled (the
// level select tiles, the next gadget on the level menu, the status bar) and outlined
// (the progress rows and the unlock line of the completion dialog). Both fill the same
// square box, one world unit a side, and read at 40 pixels: bold shapes, no line or gap
// thinner than a tenth of the box.

// "gadget-FloorStop" and so on: the filled icon's picture name.
std::string GadgetIconName(PuzzleGadget gadget);
// "gadget-FloorStop-outlined" and so on.
std::string GadgetIconOutlinedName(PuzzleGadget gadget);

// Paints both icons of every gadget into `registry` under those names.
void AddGadgetIcons(engine::PictureRegistry& registry);

}  // namespace glissade
