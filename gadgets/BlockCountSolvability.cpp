#include "gadgets/BlockCountSolvability.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/AutomaticMover.h"
#include "core/Block.h"
#include "core/DragConstrainer.h"
#include "core/GridHelper.h"
#include "core/IBlockSource.h"
#include "core/IMoveLimit.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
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
    const std::vector<IBlockSource*> sources = scene.FindObjectsOfType<IBlockSource>();
    const bool anyBlockFeeds = std::any_of(
        sources.begin(), sources.end(), [](const IBlockSource* s) { return s->FedByAnyBlock(); });

    std::size_t moving = 0;
    std::set<const FloorTarget*> held;
    for (const Block* block : scene.FindObjectsOfType<Block>()) {
        const engine::Entity& entity = block->GetEntity();
        if (entity.IsMarkedForDestruction())
            continue;  // zapped this frame, or merged away
        if (CanStillMove(*block)) {
            // A moving block can multiply: through a pad that copies it, or by leaving
            // blocks behind it itself.
            if (anyBlockFeeds || entity.GetComponent<IBlockSource>())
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
