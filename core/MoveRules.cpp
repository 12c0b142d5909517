/*
 * Judges a flick by the player without changing anything. CheckPlayerMove goes through the state
 * of the level, the kind of block, the direction and the remaining moves, and the first rule that
 * fails gives the reason; ReasonText puts that reason into words.
 */
#include "core/MoveRules.h"

#include "core/AutomaticMover.h"
#include "core/Block.h"
#include "core/DragConstrainer.h"
#include "core/IMoveLimit.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"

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
    // Reached only by a value outside the enumeration; without a default case the compiler can
    // warn when a new reason has no text.
    return "refused";
}

MoveDecision CheckPlayerMove(const ItemMoveManager& moves, const Block& block,
                             engine::Vec3 worldDirection) {
    auto refuse = [](MoveRefusal why) { return MoveDecision{why, {}}; };
    // Asked before Busy because a completed level also stays busy and would otherwise be reported
    // as a running turn.
    if (moves.IsLevelComplete())
        return refuse(MoveRefusal::LevelComplete);
    if (moves.Busy())
        return refuse(MoveRefusal::LevelBusy);
    const engine::Entity& entity = block.GetEntity();
    if (entity.GetComponent<AutomaticMover>())
        return refuse(MoveRefusal::BotBlock);
    const auto* constrainer = entity.GetComponent<DragConstrainer>();
    if (!constrainer)
        return refuse(MoveRefusal::NotPlayerBlock);
    // For a block turned 90 degrees counter-clockwise, a flick up in the world is a flick to its
    // own right, so allowRight decides.
    const engine::Vec2 local = entity.InverseTransformDirection(worldDirection.XY());
    const engine::Vec3 movement = constrainer->constrain({local.x, local.y, 0});
    if (movement.Length() == 0)
        return refuse(MoveRefusal::NoAllowedDirection);
    // MayMove decides, not MovesLeft, because a block whose limit began at zero stays movable.
    if (const auto* limit = entity.GetComponent<IMoveLimit>(); limit && !limit->MayMove())
        return refuse(MoveRefusal::NoMovesLeft);
    return MoveDecision{MoveRefusal::None, movement};
}

}  // namespace glissade
