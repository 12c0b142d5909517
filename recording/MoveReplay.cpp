/*
 * Finds the block or bot that stands on a recorded square and starts a recorded move on a given
 * block.
 */
#include "recording/MoveReplay.h"

#include <cmath>

#include "core/Block.h"
#include "engine/core/Entity.h"
#include "gadgets/Bot.h"
#include "input/DraggableBlock.h"

namespace glissade {

namespace {

// Recorded squares are whole numbers; a resting block is within rounding of one.
constexpr float kPositionTolerance = 0.05f;

// The first match in the span's order wins. Both axes must lie within the tolerance: for a
// recorded x of 3, 3.04 matches and 3.06 does not. Rotation and the destroyed flag are not
// compared.
template <class T>
T* FindInPosition(std::span<T* const> entries, const RecordedBlockState& state) {
    for (T* entry : entries) {
        const engine::Vec3 p = entry->GetEntity().LocalPosition();
        if (std::fabs(p.x - static_cast<float>(state.x)) < kPositionTolerance &&
            std::fabs(p.y - static_cast<float>(state.y)) < kPositionTolerance)
            return entry;
    }
    return nullptr;
}

}  // namespace

DraggableBlock* FindRecordedBlock(std::span<DraggableBlock* const> blocks,
                                  const RecordedBlockState& state) {
    return FindInPosition(blocks, state);
}

Bot* FindRecordedBot(std::span<Bot* const> bots, const RecordedBlockState& state) {
    return FindInPosition(bots, state);
}

void StartRecordedMove(Block& block, const LevelMove& move) {
    // The steps go in unscaled, so a diagonal such as (1, -1) is longer than a straight (1, 0).
    block.StartMove(
        {static_cast<float>(move.MoveDirection.x), static_cast<float>(move.MoveDirection.y), 0});
}

}  // namespace glissade
