#pragma once

#include "engine/core/Math.h"

namespace glissade {

class Block;
struct SceneReference;

// What the turn manager tells the move recorder about a level being played.
class MoveRecorder {
  public:
    virtual ~MoveRecorder() = default;
    virtual void LevelStart(const SceneReference& level) = 0;
    // A block starts a move along `movement` (in the block's own frame). Only moves of
    // blocks the player drags are recorded; the recorder tells them apart.
    virtual void MoveStart(Block& block, engine::Vec3 movement) = 0;
    virtual void MoveFinish() = 0;
    virtual void LevelComplete() = 0;
};

}  // namespace glissade
