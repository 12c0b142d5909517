#pragma once

#include <type_traits>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace glissade {

class Block;

// Where things stand on the grid. Stateless: every query searches the scene it is given.
class GridHelper {
  public:
    static constexpr float kSameSquare = 0.25f;
    static constexpr float kCentreTolerance = 0.1f;

    // Both coordinates differ by less than a quarter square.
    static bool OnSameSquare(engine::Vec3 a, engine::Vec3 b);
    static bool OnSameSquare(const engine::Entity& a, const engine::Entity& b);

    // Whether a block moving in its current world direction runs through the centre of
    // the pad's square. Asked when the block first touches the pad, heading in.
    static bool WillPassThroughCentre(const Block& block, const engine::Entity& pad);
    // Whether the block comes onto the pad's square to finish its move there: it runs
    // through the centre, and, moving diagonally, is not stopped at a corner first (a wall
    // or a block on either square beside the step); a block that bumps at the corner comes
    // back to rest before the pad, though its edge has reached in.
    static bool WillComeOnto(const Block& block, const engine::Entity& pad);

    // The first T on an active entity standing on the square of `position`, in scene order.
    // Blocks that lie flat on the floor (trails) hold no square and are never found.
    template <class T>
    static T* OccupiedBy(const engine::Scene& scene, engine::Vec3 position) {
        // The scene keeps its lookups by type, so this goes through the objects of the
        // type only, not through every entity (pads ask it every frame).
        for (T* t : scene.FindObjectsOfType<T>()) {
            const engine::Entity& e = t->GetEntity();
            if (e.IsMarkedForDestruction())
                continue;
            if constexpr (std::is_same_v<T, Block>) {
                if (!t->holdsSquare)
                    continue;
            }
            if (OnSameSquare(e.Position(), position))
                return t;
        }
        return nullptr;
    }

    // Whether the "Wall" layer has a tile in the cell holding `position`.
    static bool OccupiedByWall(const engine::Scene& scene, engine::Vec3 position);
    // A wall or a block on the square.
    static bool Occupied(const engine::Scene& scene, engine::Vec3 position);
};

}  // namespace glissade
