#pragma once

#include "core/ISolvabilityTest.h"

namespace glissade {

// The cheap, sound test of whether a level can still be solved: by counting blocks.
//
// Every target must end covered by a block of its own, switched-off targets included (the
// goal asks for every target live and covered). A block that can still move (a bot, or a
// block the player may flick that has moves left) may end on any target; a block that can
// never move again (a trail block, a block whose moves are used up) covers only
// the target it stands on. Nothing else moves a resting block, so when the targets outnumber
// the moving blocks plus the targets already held for good, the level is lost.
//
// Blocks can only be added by a block source (IBlockSource): while one could still be fed
// by a moving block, the count proves nothing and the level counts as solvable. Merging
// and zapping only ever take blocks away, so leaving them out keeps the count an upper bound.
// A level without targets is left alone: it was never a level to solve by covering targets.
class BlockCountSolvability : public ISolvabilityTest {
  public:
    bool StillSolvable(const engine::Scene& scene) const override;
};

}  // namespace glissade
