/*
 * Runs a flick through early returns, first on the turn manager's state and then on the block's
 * components, so the first failing test names the refusal.
 */
#include "core/MoveRules.h"

#include "core/AutomaticMover.h"
#include "core/Block.h"
#include "core/DragConstrainer.h"
#include "core/IMoveLimit.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"

namespace glissade {

MoveDecision CheckPlayerMove(const ItemMoveManager& moves, const Block& block,
                             engine::Vec3 worldDirection) {
    auto refuse = [](MoveRefusal why) { return MoveDecision{why, {}}; };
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
    // For a block turned a quarter counter-clockwise, a flick to the right on the map becomes down
    // in its own frame.
    const engine::Vec2 local = entity.InverseTransformDirection(worldDirection.XY());
    const engine::Vec3 movement = constrainer->constrain({local.x, local.y, 0});
    // A flick of zero length ends here too.
    if (movement.Length() == 0)
        return refuse(MoveRefusal::NoAllowedDirection);
    // MayMove is asked rather than MovesLeft, because a limit that started at zero leaves the
    // block movable.
    if (const auto* limit = entity.GetComponent<IMoveLimit>(); limit && !limit->MayMove())
        return refuse(MoveRefusal::NoMovesLeft);
    return MoveDecision{MoveRefusal::None, movement};
}

}  // namespace glissade
