/*
 * Maps each refusal to fixed wording; the views point at string literals, so they stay valid for
 * the whole run.
 */
#include "core/model/MoveRefusal.h"

namespace glissade {

std::string_view ReasonText(MoveRefusal refusal) {
    switch (refusal) {
        case MoveRefusal::None:
            return "allowed";
        case MoveRefusal::LevelComplete:
            return "the level is complete";
        case MoveRefusal::LevelBusy:
            return "a turn is still running";
        case MoveRefusal::BotBlock:
            return "bots move by themselves";
        case MoveRefusal::NotPlayerBlock:
            return "this block cannot be moved by the player";
        case MoveRefusal::NoAllowedDirection:
            return "the block may not move in this direction";
        case MoveRefusal::NoMovesLeft:
            return "the block has no moves left";
    }
    // Reached only by a value outside the enumerators; having no default case lets compilers warn
    // when a new one is left out.
    return "refused";
}

}  // namespace glissade
