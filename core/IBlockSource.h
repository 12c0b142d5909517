#pragma once

namespace glissade {

// A gadget that brings blocks onto the board besides the level's own, fed by a moving
// block: a pad that copies the blocks that reach it, or a part of a block that leaves
// blocks behind it as it slides. While one can still be fed, counting blocks proves
// nothing about whether a level can be won.
class IBlockSource {
  public:
    virtual ~IBlockSource() = default;
    // Whether any moving block may feed it (a pad), or only the block it is part of.
    virtual bool FedByAnyBlock() const = 0;
};

}  // namespace glissade
