#pragma once

#include <string_view>

namespace glissade {

// Why the player may not start a move.
enum class MoveRefusal {
    None,
    LevelComplete,       // the level is over
    LevelBusy,           // a turn is still running
    BotBlock,            // bots move by themselves
    NotPlayerBlock,      // the block has no directions of its own (a trail block)
    NoAllowedDirection,  // no allowed direction lies within 90 degrees of the flick
    NoMovesLeft,         // a limited block has used up its moves
};

// A sentence for a person: what simulate prints and the log says.
std::string_view ReasonText(MoveRefusal refusal);

}  // namespace glissade
