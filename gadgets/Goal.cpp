/*
 * Queries the scene's targets afresh on each call and keeps no result in between.
 */
#include "gadgets/Goal.h"

#include "engine/core/Scene.h"
#include "gadgets/FloorTarget.h"

namespace glissade {

bool Goal::Achieved() const {
    const auto targets = GetScene().FindObjectsOfType<FloorTarget>();
    // Without this, an empty list would skip the loop and return true.
    if (targets.empty())
        return false;
    for (const FloorTarget* target : targets) {
        if (!target->Activated())
            return false;
    }
    return true;
}

}  // namespace glissade
