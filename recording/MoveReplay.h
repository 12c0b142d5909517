#pragma once

#include <span>

#include "recording/LevelMove.h"

namespace glissade {

class Block;
class Bot;
class DraggableBlock;

// A recording's moves played again on a level's blocks, shared by undo (which plays an
// attempt but its last move again at once) and the recording tester (which checks that a
// recording still plays as it did). A move starts straight on its block: the player's
// rules are not asked, since the recording holds only moves they allowed.

// The first entry whose local x and y are within 0.05 of the recorded square, or none.
DraggableBlock* FindRecordedBlock(std::span<DraggableBlock* const> blocks,
                                  const RecordedBlockState& state);
Bot* FindRecordedBot(std::span<Bot* const> bots, const RecordedBlockState& state);

// Starts the recorded move on its block, in the recorded direction (the block's own frame).
void StartRecordedMove(Block& block, const LevelMove& move);

}  // namespace glissade
