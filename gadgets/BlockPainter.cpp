#include "gadgets/BlockPainter.h"

#include <cmath>

#include "core/Block.h"
#include "core/GridHelper.h"
#include "engine/core/Entity.h"
#include "gadgets/FloorSwitch.h"
#include "gadgets/FloorTarget.h"
#include "gadgets/FloorVortex.h"

namespace glissade {

namespace {

// A square is left behind once the painter is this far past it.
constexpr float kWholeSquare = 0.999f;

std::pair<int, int> CellOf(engine::Vec3 position) {
    return {static_cast<int>(std::floor(position.x)), static_cast<int>(std::floor(position.y))};
}

// Trail blocks are made at rest, so no pad ever sees them arrive: they tell the target and
// the switch under them themselves, as soon as they are laid. Not a frame later: a trail
// laid as the painter comes to rest must count for the goal of that very move, and a pad
// that ends the move at once (a switch) has the goal tested at the end of this frame.
void RegisterWithPads(Block& block) {
    const engine::Scene& scene = block.GetScene();
    const engine::Vec3 at = block.GetEntity().Position();
    if (FloorTarget* target = GridHelper::OccupiedBy<FloorTarget>(scene, at)) {
        // The painter itself may still be counted here: its overlap with the target ends in
        // the physics step after it has left the square (or come to rest beyond it). Release
        // it as that end would, so that the trail block is the one that covers the target.
        Block* leaving = target->activatingBlock.Get();
        if (leaving && !GridHelper::OnSameSquare(leaving->GetEntity(), target->GetEntity())) {
            if (target->switchedOn)
                leaving->ChangeOverTargetCount(-1);
            target->activatingBlock.Reset();
        }
        target->TriggerWith(block);
    }
    if (FloorSwitch* pad = GridHelper::OccupiedBy<FloorSwitch>(scene, at))
        pad->TriggerWith(block);
}

}  // namespace

bool BlockPainter::IsTrailBlock(const Block& block) {
    return block.GetEntity().Name() == kTrailBlockName;
}

void BlockPainter::OnCreate() {
    block_ = engine::HandleTo(GetComponent<Block>());
    moveInProgress_ = false;
    trailPositions_.clear();
    if (Block* block = block_.Get()) {
        startedToken_ =
            block->EveryMovementBeforeStarted.Subscribe([this](Block&) { MoveStarted(); });
        finishedToken_ =
            block->EveryMovementBeforeFinished.Subscribe([this](Block&) { MoveFinished(); });
        goneToken_ = block->GoneFrom.Subscribe(
            [this](engine::Vec3 square) { ManuallyPlaceTrailBlock(square); });
    }
}

void BlockPainter::OnDestroy() {
    if (Block* block = block_.Get()) {
        block->EveryMovementBeforeStarted.Unsubscribe(startedToken_);
        block->EveryMovementBeforeFinished.Unsubscribe(finishedToken_);
        block->GoneFrom.Unsubscribe(goneToken_);
    }
}

void BlockPainter::MoveStarted() {
    previousPosition_ = GetEntity().Position();
    trailPositions_.clear();
    moveInProgress_ = true;
}

void BlockPainter::MoveFinished() {
    LayTrail();
    moveInProgress_ = false;
}

void BlockPainter::OnFrameTick() {
    if (moveInProgress_)
        LayTrail();
}

void BlockPainter::LayTrail() {
    const engine::Vec3 p = GetEntity().Position();
    const float dx = std::abs(p.x - previousPosition_.x);
    const float dy = std::abs(p.y - previousPosition_.y);
    const float stepX = p.x > previousPosition_.x ? 1.0f : -1.0f;
    const float stepY = p.y > previousPosition_.y ? 1.0f : -1.0f;
    int steps = 0;
    engine::Vec3 step{};
    if (dx > kWholeSquare && dy > kWholeSquare) {
        steps = static_cast<int>(std::floor(dx));
        step = {stepX, stepY, 0};
    } else if (dx > kWholeSquare) {
        steps = static_cast<int>(std::floor(dx));
        step = {stepX, 0, 0};
    } else if (dy > kWholeSquare) {
        steps = static_cast<int>(std::floor(dy));
        step = {0, stepY, 0};
    } else {
        return;
    }

    engine::Vec3 q = previousPosition_;
    for (int i = 0; i < steps; ++i) {
        const auto cell = CellOf(q);
        if (!trailPositions_.contains(cell) && CanPlaceTrailBlock(q)) {
            PlaceTrailBlock(q);
            trailPositions_.insert(cell);
            previousPosition_ = q;
        }
        q = q + step;
    }
}

bool BlockPainter::CanPlaceTrailBlock(engine::Vec3 position) const {
    return GridHelper::OccupiedBy<FloorVortex>(GetScene(), position) == nullptr;
}

void BlockPainter::ManuallyPlaceTrailBlock(engine::Vec3 position) {
    if (CanPlaceTrailBlock(position))
        PlaceTrailBlock(position);
}

Block* BlockPainter::PlaceTrailBlock(engine::Vec3 position) {
    if (!trailBlockTemplate)
        return nullptr;
    // Trail blocks sit beside the painter, under the same parent, so that they are blocks
    // of the level like any other.
    engine::Entity* parent = GetEntity().Parent();
    const engine::Vec2 local =
        parent ? parent->InverseTransformPoint(position.XY()) : position.XY();
    engine::Entity& trail =
        GetScene().Instantiate(trailBlockTemplate, kTrailBlockName, parent, {local.x, local.y, 0});
    Block* block = trail.GetComponent<Block>();
    if (block) {
        // A trail block reports to the turn manager its painter reports to.
        if (const Block* painter = GetComponent<Block>())
            block->itemMoveManager = painter->itemMoveManager;
        RegisterWithPads(*block);
    }
    return block;
}

}  // namespace glissade
