#pragma once

#include "core/model/MoveRefusal.h"
#include "engine/core/Math.h"

namespace glissade {

class Block;
class ItemMoveManager;

struct MoveDecision {
    MoveRefusal refusal = MoveRefusal::None;
    // The move to start, in the block's own frame: the flick snapped onto the nearest
    // allowed direction, as long as the flick's component along it. Zero when refused.
    engine::Vec3 movement{};

    bool Allowed() const { return refusal == MoveRefusal::None; }
};

// The rules of a player's move, in one place: may the player start a move of `block` along
// `worldDirection` now? The drag input and the command line both ask here, so that
// whatever the player cannot do by hand no tool does on the player's behalf either.
// Nothing changes: the caller starts the move (Block::StartMove) when it is allowed.
//
// In order: the level must not be complete nor busy; the block must not be a bot and
// must carry allowed directions (a DragConstrainer); the flick, turned into the block's
// own frame (blocks turned by a rotation pad drag along their own axes), snaps to the
// nearest allowed direction less than 90 degrees away; and a limited block must have a
// move left.
MoveDecision CheckPlayerMove(const ItemMoveManager& moves, const Block& block,
                             engine::Vec3 worldDirection);

}  // namespace glissade
