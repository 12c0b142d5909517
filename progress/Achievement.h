#pragma once

#include <string>

#include "progress/PuzzleGadget.h"

namespace glissade {

// The number of stars at which a gadget unlocks, with its icons.
struct Achievement {
    PuzzleGadget gadget = PuzzleGadget::FloorRotateStopping;
    int starsRequired = 0;
    std::string sprite;          // picture name of the gadget's icon
    std::string spriteOutlined;  // its outlined variant
    std::string title;           // the gadget's name for the player
    std::string about;           // one sentence of what it does; empty: it has no card
};

}  // namespace glissade
