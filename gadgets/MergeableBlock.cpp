#include "gadgets/MergeableBlock.h"

#include <algorithm>
#include <cmath>

#include "core/Block.h"
#include "core/DragConstrainer.h"
#include "core/GameSounds.h"
#include "core/GridHelper.h"
#include "core/model/GridRules.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "gadgets/BlockStopper.h"

namespace glissade {

namespace {

// A block that has left its square by more than this is on its way somewhere.
constexpr float kLeftItsSquare = 0.5f;

// The block's arrow decals in the order of the allowed-direction list, or none where the
// block has no arrow for a direction.
std::array<engine::Handle<engine::Entity>, 8> ArrowList(const Block& block) {
    std::array<engine::Handle<engine::Entity>, 8> arrows;
    std::size_t i = 0;
    for (const auto& [angle, suffix] : DragConstrainer::BlockArrowSuffixes()) {
        (void)angle;
        arrows[i++] = engine::HandleTo(
            block.GetEntity().FindChild(std::string(DragConstrainer::BlockArrowPrefix) + suffix));
    }
    return arrows;
}

}  // namespace

void MergeableBlock::OnCreate() {
    block_ = engine::HandleTo(GetComponent<Block>());
    otherMergeableBlock.Reset();
    if (Block* block = block_.Get()) {
        collidedToken_ = block->EveryMovementCollided.Subscribe(
            [this](const engine::Collision& collision) { Collided(collision); });
        rotatedToken_ = block->BlockRotated.Subscribe([this](Block&) { KeepBadgeUpright(); });
    }
    KeepBadgeUpright();
}

void MergeableBlock::OnDestroy() {
    Unsubscribe();
}

void MergeableBlock::RemapReferences(engine::ReferenceRemap& remap) {
    remap(polarityBadgeBackground);
    remap(polaritySymbol);
}

void MergeableBlock::Unsubscribe() {
    if (Block* block = block_.Get()) {
        if (collidedToken_ != 0)
            block->EveryMovementCollided.Unsubscribe(collidedToken_);
        if (rotatedToken_ != 0)
            block->BlockRotated.Unsubscribe(rotatedToken_);
    }
    collidedToken_ = 0;
    rotatedToken_ = 0;
}

void MergeableBlock::OnFrameTick() {
    if (auto* symbol = polaritySymbol.Get())
        symbol->SetPicture(PolarityPositive ? PolarityPositiveSprite : PolarityNegativeSprite);
}

// The badge stays upright on a turned block, so that a "+" never reads as an "x".
void MergeableBlock::KeepBadgeUpright() {
    for (auto* sprite : {polarityBadgeBackground.Get(), polaritySymbol.Get()}) {
        if (sprite)
            sprite->GetEntity().SetRotation(0);
    }
}

int MergeableBlock::RotationSteps(const Block& block) {
    int degrees = static_cast<int>(block.GetEntity().LocalRotation()) % 360;
    if (degrees < 0)
        degrees += 360;
    return degrees / 45;
}

bool MergeableBlock::WillBeStoppedByBlockStopper(const Block& block) const {
    const engine::Entity& entity = block.GetEntity();
    const bool moved =
        (entity.LocalPosition() - block.PreviousPosition()).Length() > kLeftItsSquare;
    return moved && GridHelper::OccupiedBy<BlockStopper>(GetScene(), entity.Position()) != nullptr;
}

void MergeableBlock::Collided(const engine::Collision& collision) {
    Block* block = block_.Get();
    if (!block || otherMergeableBlock || !collision.otherCollider)
        return;
    if (WillBeStoppedByBlockStopper(*block))
        return;
    engine::Entity& touched = collision.OtherEntity();
    if (!GridHelper::WillPassThroughCentre(*block, touched))
        return;
    // A diagonal move needs both squares beside its step free: one that bumps at a corner
    // only touches the block beyond it, corner to corner, and never runs into it.
    const engine::Vec3 from = block->GetEntity().Position();
    const engine::Vec3 to = touched.Position();
    if (std::fabs(to.x - from.x) > kLeftItsSquare && std::fabs(to.y - from.y) > kLeftItsSquare) {
        const engine::Vec3 sideX{std::round(to.x - from.x) + from.x, from.y, 0};
        const engine::Vec3 sideY{from.x, std::round(to.y - from.y) + from.y, 0};
        if (GridHelper::Occupied(GetScene(), sideX) || GridHelper::Occupied(GetScene(), sideY))
            return;
    }
    auto* other = touched.GetComponent<MergeableBlock>();
    if (!other || other == this || other->PolarityPositive == PolarityPositive ||
        !touched.GetComponent<Block>()) {
        return;
    }
    otherMergeableBlock = engine::HandleTo(other);
    // Called even for a block that had not moved before the contact: it still glides into
    // its neighbour.
    block->ClaimMoveEnd(
        *this, [this](Block& b) { MovementFinished(b); }, false);
}

void MergeableBlock::MovementFinished(Block& block) {
    if (!otherMergeableBlock) {
        block.StopFinishedDefault();
        return;
    }
    // The glide runs over several frames and ends the move when the two are one.
    block.EndMoveLater(StartSequence(Merge()));
}

engine::Sequence MergeableBlock::Merge() {
    engine::Handle<Block> self = block_;
    MergeableBlock* other = otherMergeableBlock.Get();
    Block* me = self.Get();
    engine::Handle<Block> target = engine::HandleTo(other ? other->GetComponent<Block>() : nullptr);
    if (!me || !target) {
        if (me)
            me->StopFinishedDefault();
        co_return;
    }
    const engine::Vec3 start = me->GetEntity().Position();
    engine::Handle<engine::SpriteRenderer> myBody = engine::HandleTo(me->BlockBody());
    engine::Handle<engine::SpriteRenderer> otherBody = engine::HandleTo(target->BlockBody());
    const int otherOrder = otherBody ? otherBody->SortingOrder() : 0;
    // The block nearer the viewer's top left goes under, so the glide reads the same way
    // whichever way it runs.
    const engine::Vec3 offset = target->GetEntity().Position() - start;
    if (offset.x < 0 || offset.y > 0) {
        if (auto* body = myBody.Get())
            body->SetSortingOrder(body->SortingOrder() + 1);
    } else if (auto* body = otherBody.Get()) {
        body->SetSortingOrder(otherOrder + 1);
    }
    const double startTime = GetEngine().GetTime().now;
    co_await engine::EndOfFrame();

    for (;;) {
        me = self.Get();
        Block* hit = target.Get();
        if (!me)
            co_return;
        if (!hit) {
            // The block it was gliding into is gone: stay a block of its own, back on the
            // square it glided from.
            me->GetEntity().SetPosition(start);
            me->GetEntity().SetLocalScale({1, 1, 1});
            me->StopFinishedDefault();
            co_return;
        }
        const float t =
            std::clamp(static_cast<float>((GetEngine().GetTime().now - startTime) / kMergeSeconds),
                       0.0f, 1.0f);
        engine::Entity& entity = me->GetEntity();
        entity.SetPosition(start + (hit->GetEntity().Position() - start) * t);
        entity.SetLocalScale(hit->GetEntity().LocalScale());
        if (auto* body = myBody.Get(); body && otherBody)
            body->SetColor(otherBody->GetColor());
        if (t >= 1)
            break;
        co_await engine::EndOfFrame();
    }

    TransferArrows();
    sounds::Play(*this, sounds::kMerge);
    if (auto* body = otherBody.Get())
        body->SetSortingOrder(otherOrder);
    me->StopFinishedDefault();
    me->GoneFrom.Raise(start);
    GetScene().Destroy(me->GetEntity());
}

void MergeableBlock::TransferArrows() {
    Block* me = block_.Get();
    MergeableBlock* other = otherMergeableBlock.Get();
    Block* hit = other ? other->GetComponent<Block>() : nullptr;
    if (!me || !hit)
        return;
    const int tM = RotationSteps(*me);
    const int tO = RotationSteps(*hit);
    if (auto* constrainer = hit->GetComponent<DragConstrainer>()) {
        const auto* mine = me->GetComponent<DragConstrainer>();
        constrainer->SetAllowMask(
            model::MergedAllow(constrainer->AllowMask(), tO, mine ? mine->AllowMask() : 0, tM));
    }
    // Both lists indexed by the same world direction.
    const auto myArrows = RotateList(ArrowList(*me), tO);
    const auto otherArrows = RotateList(ArrowList(*hit), tM);
    for (std::size_t i = 0; i < 8; ++i) {
        if (engine::Entity* arrow = myArrows[i].Get(); arrow && !otherArrows[i])
            arrow->SetParent(&hit->GetEntity(), true);
    }
    other->RemoveMergeableBlockComponent();
}

void MergeableBlock::RemoveMergeableBlockComponent() {
    Unsubscribe();
    for (auto* sprite : {polarityBadgeBackground.Get(), polaritySymbol.Get()}) {
        if (sprite)
            GetScene().Destroy(sprite->GetEntity());
    }
    GetScene().Destroy(static_cast<engine::Component&>(*this));
}

}  // namespace glissade
