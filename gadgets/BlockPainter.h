#pragma once

#include <set>
#include <utility>
#include <vector>

#include "core/IBlockSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace glissade {

class Block;

// A block that leaves a trail: every square it slides off gets a resting trail block,
// which covers a target and holds down a switch it lies on for the rest of the level.
class BlockPainter : public engine::ComponentBase<BlockPainter>, public IBlockSource {
  public:
    bool FedByAnyBlock() const override { return false; }
    static constexpr const char* kTrailBlockName = "Trail Block";

    // Set by the entity template: builds one trail block (it carries a Block).
    engine::Template trailBlockTemplate;

    // Lays one trail block at a world position (the last square of a block that leaves
    // the board by merging).
    void ManuallyPlaceTrailBlock(engine::Vec3 position);
    // Trail blocks never go on a vortex.
    bool CanPlaceTrailBlock(engine::Vec3 position) const;

    // Whether the block is a trail block some painter laid.
    static bool IsTrailBlock(const Block& block);

    void OnCreate() override;
    void OnFrameTick() override;
    void OnDestroy() override;

  private:
    void MoveStarted();
    void MoveFinished();
    void LayTrail();
    Block* PlaceTrailBlock(engine::Vec3 position);

    engine::Handle<Block> block_;
    engine::Event<Block&>::Token startedToken_ = 0;
    engine::Event<Block&>::Token finishedToken_ = 0;
    engine::Event<engine::Vec3>::Token goneToken_ = 0;
    bool moveInProgress_ = false;
    engine::Vec3 previousPosition_{};
    std::set<std::pair<int, int>> trailPositions_;
};

}  // namespace glissade
