#pragma once

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace glissade {

class Block;
struct SceneReference;

// What the turn manager tells the move recorder about a level being played, in this
// order: LevelStart, then for each turn one MoveStart (a block started again while its
// move runs, as a pad that sends it on does, calls it again) and one MoveFinish, and LevelComplete
// only after the last MoveFinish.
class MoveRecorder {
  public:
    virtual ~MoveRecorder() = default;
    virtual void LevelStart(const SceneReference& level) = 0;
    // A block starts a move along `movement` (in the block's own frame). Only moves of
    // blocks the player drags are recorded; the recorder tells them apart.
    virtual void MoveStart(Block& block, engine::Vec3 movement) = 0;
    // The turn is over: every bot of `scene` has moved.
    virtual void MoveFinish(engine::Scene& scene) = 0;
    virtual void LevelComplete() = 0;
};

}  // namespace glissade
