/*
 * Plays a looping press-and-drag gesture over a block until the player makes a first move. OnStart
 * chooses the direction once, then either hides the entity or places it on the block and starts
 * the loop. From there OnFrameTick advances one clock and passes the time within the round to
 * Pose, which works out position, size and opacity from that time alone, so no drift builds up
 * between rounds. The lesson is marked as seen when the gesture ends in OnFrameTick, not when it
 * is first shown.
 */
#include "flow/FirstFlickHand.h"

#include <algorithm>
#include <cmath>

#include "core/Block.h"
#include "core/DragConstrainer.h"
#include "core/GridHelper.h"
#include "core/ItemMoveManager.h"
#include "core/MoveRules.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "progress/GameSession.h"

namespace glissade {

namespace {

void SetAlpha(engine::SpriteRenderer* sprite, float alpha) {
    if (!sprite)
        return;
    engine::Color c = sprite->GetColor();
    c.a = alpha;
    sprite->SetColor(c);
}

// Eases t from 0 to 1 with no speed at either end: 0.25 gives 0.156, 0.5 gives 0.5. It does not
// clamp, so callers pass a fraction within 0 to 1.
double EaseInOut(double t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

void FirstFlickHand::RemapReferences(engine::ReferenceRemap& remap) {
    remap(block);
    remap(moves);
    remap(hand);
    remap(trail);
    remap(trailHead);
}

void FirstFlickHand::OnStart() {
    const Block* target = block.Get();
    const ItemMoveManager* turns = moves.Get();
    // A missing session does not stop the hand; there is then just no record of an earlier lesson
    // to look up.
    if (!target || !turns || (session && session->Teaching().Seen(TeachingMarks::kFirstFlick))) {
        Hide();
        return;
    }
    // The way the block can go: the rulebook allows it and the next square is free.
    const engine::Vec3 at = target->GetEntity().Position();
    for (const engine::Vec2 way :
         {engine::Vec2{1, 0}, engine::Vec2{0, -1}, engine::Vec2{-1, 0}, engine::Vec2{0, 1}}) {
        const MoveDecision decision = CheckPlayerMove(*turns, *target, {way.x, way.y, 0});
        if (!decision.Allowed())
            continue;
        // The allowed movement is turned from the block's own axes into world axes, so that it can
        // be compared with the way asked for on a rotated block too.
        engine::Vec2 world = target->GetEntity().TransformDirection(decision.movement.XY());
        const float length = world.Length();
        // The length test comes first so that the division never meets zero. The tolerance absorbs
        // rounding from the rotation, while a movement along another axis is refused: right
        // against up differs by about 1.41.
        if (length <= 0 || (world / length - way).Length() > 0.01f)
            continue;
        if (GridHelper::Occupied(GetScene(), {at.x + way.x, at.y + way.y, at.z}))
            continue;
        direction_ = way;
        break;
    }
    if (direction_.Length() == 0) {
        Hide();
        return;
    }
    // Only x and y come from the block; the entity keeps its own depth.
    GetEntity().SetPosition({at.x, at.y, GetEntity().Position().z});
    const float degrees = AngleOf(direction_);
    if (auto* bar = trail.Get())
        bar->GetEntity().SetRotation(degrees);
    if (auto* head = trailHead.Get())
        head->GetEntity().SetRotation(degrees);
    showing_ = true;
    elapsed_ = 0;
    Pose(0);
}

void FirstFlickHand::OnFrameTick() {
    if (!showing_)
        return;
    const ItemMoveManager* turns = moves.Get();
    // Any flick, even one that goes nowhere, is the lesson learnt.
    if (!block.Get() || !turns || turns->Busy() || turns->MoveCount() > 0) {
        if (session)
            session->Teaching().Mark(TeachingMarks::kFirstFlick);
        Hide();
        return;
    }
    elapsed_ += GetEngine().GetTime().deltaTime;
    // The clock runs on and is folded into a round of 2.1 seconds. At 5.0 seconds the round stands
    // at 0.8, which is 0.56 of the way through the drag; eased that is 0.58, so the hand is about
    // 0.93 squares out.
    Pose(std::fmod(elapsed_, kPeriod));
}

void FirstFlickHand::Hide() {
    showing_ = false;
    GetEntity().SetActive(false);
}

// The rest at the end of a round matches none of the branches, so the opacities stay 0 and the
// hand goes back to its start unseen.
void FirstFlickHand::Pose(double t) {
    double along = 0;  // 0 to 1 of the drag
    float handAlpha = 0;
    float trailAlpha = 0;
    float press = 1;  // the hand's scale: it comes down onto the block
    if (t < kAppear) {
        const double u = t / kAppear;
        handAlpha = static_cast<float>(u);
        press = static_cast<float>(1.2 - 0.2 * EaseInOut(u));
    } else if (t < kAppear + kDrag) {
        along = EaseInOut((t - kAppear) / kDrag);
        handAlpha = 1;
        trailAlpha = 1;
    } else if (t < kAppear + kDrag + kLift) {
        const double u = (t - kAppear - kDrag) / kLift;
        along = 1;
        handAlpha = static_cast<float>(1 - u);
        trailAlpha = static_cast<float>(1 - u);
        press = static_cast<float>(1 + 0.15 * u);
    }
    const float distance = kDragLength * static_cast<float>(along);
    const engine::Vec2 offset = direction_ * distance;
    if (auto* sprite = hand.Get()) {
        engine::Entity& e = sprite->GetEntity();
        e.SetLocalPosition({offset.x, offset.y, e.LocalPosition().z});
        e.SetLocalScale({press, press, 1});
        SetAlpha(sprite, handAlpha);
    }
    // The bar and the head stop slightly short of the hand. At the full 1.6 squares the bar is 1.5
    // long and the head's base lies at 1.48, so the two overlap by 0.02 and show no gap. Up to
    // 0.15 squares both are transparent, and the clamp to 0 keeps the bar's length from going
    // negative.
    if (auto* bar = trail.Get()) {
        const engine::Vec2 size = bar->Size();
        bar->SetSize({std::max(0.0f, distance - 0.1f), size.y});
        SetAlpha(bar, distance > 0.15f ? trailAlpha : 0);
    }
    if (auto* head = trailHead.Get()) {
        engine::Entity& e = head->GetEntity();
        const engine::Vec2 end = direction_ * std::max(0.0f, distance - 0.12f);
        e.SetLocalPosition({end.x, end.y, e.LocalPosition().z});
        SetAlpha(head, distance > 0.15f ? trailAlpha : 0);
    }
}

}  // namespace glissade
