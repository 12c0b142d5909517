#include "gadgets/BlockCountSolvability.h"

#include <set>
#include <vector>

#include "core/AutomaticMover.h"
#include "core/Block.h"
#include "core/DragConstrainer.h"
#include "core/GridHelper.h"
#include "core/IMoveLimit.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "gadgets/BlockPainter.h"
#include "gadgets/FloorCloner.h"
#include "gadgets/FloorTarget.h"

namespace glissade {

namespace {

// Whether anything can still start a move of the block: a bot moves itself, and a block
// with directions of its own moves while it has moves left.
bool CanStillMove(const Block& block) {
    const engine::Entity& entity = block.GetEntity();
    if (entity.GetComponent<AutomaticMover>())
        return true;
    if (!entity.GetComponent<DragConstrainer>())
        return false;
    const auto* limit = entity.GetComponent<IMoveLimit>();
    return !limit || limit->MayMove();
}

}  // namespace

bool BlockCountSolvability::StillSolvable(const engine::Scene& scene) const {
    const std::vector<FloorTarget*> targets = scene.FindObjectsOfType<FloorTarget>();
    if (targets.empty())
        return true;
    const bool hasCloner = !scene.FindObjectsOfType<FloorCloner>().empty();

    std::size_t moving = 0;
    std::set<const FloorTarget*> held;
    for (const Block* block : scene.FindObjectsOfType<Block>()) {
        const engine::Entity& entity = block->GetEntity();
        if (entity.IsMarkedForDestruction())
            continue;  // zapped this frame, or merged away
        if (CanStillMove(*block)) {
            // A moving block can multiply: through a cloner, or as a painter laying trail.
            if (hasCloner || entity.GetComponent<BlockPainter>())
                return true;
            ++moving;
            continue;
        }
        for (const FloorTarget* target : targets) {
            if (GridHelper::OnSameSquare(entity, target->GetEntity()))
                held.insert(target);
        }
    }
    return moving + held.size() >= targets.size();
}

}  // namespace glissade
