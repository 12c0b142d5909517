#pragma once

namespace glissade {

class Block;

// Told by a zapper when it destroys a block, before the block's entity is removed at the end
// of the frame (the turn it ended is still running). The level's controls listen, to tell the
// player when the loss leaves the level unsolvable.
class IBlockZapListener {
  public:
    virtual ~IBlockZapListener() = default;
    virtual void BlockZapped(const Block& block) = 0;
};

}  // namespace glissade
