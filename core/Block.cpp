/*
 * Runs a block's turn from the flick to the report that it is over. StartMove makes the body
 * dynamic, and OnPhysicsStep then drives it by movementMode_, which CollisionWarning and
 * MoveToFixedTarget change on the way. A contact, a lost speed or a spent step count leads to
 * Stop, which snaps the block and either hands the end to the subscribed handler or ends the turn
 * at the end of the frame. Both ways should lead to StopFinished, which tells the turn manager and
 * takes the new previousPosition_. The rest shows the block's state over a target by colour and
 * pulse.
 */
#include "core/Block.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "core/BlockNudge.h"
#include "core/GameSounds.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace glissade {

namespace {

constexpr float kZeroLength = 0.00001f;
constexpr int kFadeSteps = 30;
constexpr int kPulsePeriod = 30;
const engine::Vec3 kGlowOffset{0.1f, -0.1f, 0};

bool SamePosition(engine::Vec3 a, engine::Vec3 b) {
    return (a - b).Length() < kZeroLength;
}

}  // namespace

// The body is looked up again here, which is why RemapReferences leaves rigidBody_ out. The first
// turn is measured from the position taken here.
void Block::OnCreate() {
    rigidBody_ = engine::HandleTo(GetComponent<engine::Rigidbody>());
    movementMode_ = MovementMode::Rest;
    previousPosition_ = GetEntity().LocalPosition();
    // A copied block starts with fades of its own, not the original's.
    bodyFade_ = {};
    glowFade_ = {};
}

void Block::RemapReferences(engine::ReferenceRemap& remap) {
    remap(blockBody);
    remap(Glow);
    remap(collisionWarning);
    remap(itemMoveManager);
}

// The body type is the flag for a running move: StartMove sets it to dynamic and Stop back to
// static.
bool Block::Moving() const {
    const auto* body = rigidBody_.Get();
    return body && body->Type() == engine::BodyType::Dynamic;
}

float Block::Speed() const {
    const auto* body = rigidBody_.Get();
    return body ? body->Velocity().Length() : 0.0f;
}

// Found by the child's name and not through blockBody, so renaming that child makes this return
// null.
engine::SpriteRenderer* Block::BlockBody() const {
    engine::Entity* body = GetEntity().FindChild("Block Body");
    return body ? body->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// movementDirection_ is kept in world axes, so this returns the world direction, while
// MovementDirectionTransformed turns it back into the block's own frame.
engine::Vec3 Block::MovementDirectionUntransformed() const {
    return {movementDirection_.x, movementDirection_.y, 0};
}

engine::Vec3 Block::MovementDirectionTransformed() const {
    return GetEntity().InverseTransformDirection(movementDirection_);
}

void Block::StartMove(engine::Vec3 movement) {
    // A new move is one of the ways a claimed end may end.
    openEnd_.open = false;
    startedInStep_ = GetEngine().GetTime().physicsSteps;
    // A move starts from the square, not from where a bump or a slide has the pictures.
    if (auto* nudge = GetComponent<BlockNudge>())
        nudge->Settle();
    // Raised before the body turns dynamic and before the new direction is stored, so listeners
    // still see the state from before the move.
    EveryMovementBeforeStarted.Raise(*this);
    if (auto* moves = itemMoveManager.Get())
        moves->MoveStart(*this, movement);

    if (auto* body = rigidBody_.Get()) {
        body->SetType(engine::BodyType::Dynamic);
        body->SetContinuous(true);
    }
    engine::Vec2 direction{movement.x, movement.y};
    const float length = direction.Length();
    // Only the direction counts: {0, -3} becomes {0, -1}. A vector of almost no length becomes
    // zero instead of being divided by its length.
    direction = length < kZeroLength ? engine::Vec2{} : direction / length;
    movementDirection_ = GetEntity().TransformDirection(direction);
    movementMode_ = MovementMode::Accelerating;

    if (auto* warning = collisionWarning.Get()) {
        engine::Entity& area = warning->GetEntity();
        area.SetActive(true);
        // The area is placed in the block's own frame, so the world direction is turned back: a
        // movement of {0, 3} puts it at {0, 1, 0}, one unit ahead however the block is turned.
        const engine::Vec2 local = GetEntity().InverseTransformDirection(movementDirection_);
        area.SetLocalPosition({local.x, local.y, 0});
    }
}

void Block::MoveToFixedTarget(engine::Vec3 target) {
    movementMode_ = MovementMode::FixedTarget;
    movementFixedTarget_ = target.XY();
    const float minimum = interactionSettings->dragMinimumVelocity;
    auto* body = rigidBody_.Get();
    engine::Vec2 velocity = body ? body->Velocity() : engine::Vec2{};
    const float speed = velocity.Length();
    // Keeps the heading and sets the speed to the minimum; a body at rest has no heading to keep
    // and stays at zero.
    velocity = speed > 0 ? velocity * (minimum / speed) : engine::Vec2{};
    if (body)
        body->SetVelocity(velocity);
    const float distance = (target.XY() - GetEntity().Position().XY()).Length();
    const double stepSeconds = engine::Time::kPhysicsStep;
    // The arrival is timed, not measured. With a distance of 1, a minimum speed of 2 and a step of
    // 0.02 seconds this gives 25 steps. The fraction of a step is dropped, and the rounding in
    // Stop makes up for it. A minimum of zero gives no steps, so the next physics step stops the
    // block.
    movementFixedFrames_ = minimum > 0 ? static_cast<int>(distance / minimum / stepSeconds) : 0;
}

void Block::CollisionWarning() {
    movementMode_ = Speed() > interactionSettings->dragMinimumVelocity ? MovementMode::Decelerating
                                                                       : MovementMode::Coasting;
}

void Block::OnPhysicsStep() {
    auto* body = rigidBody_.Get();
    if (!body)
        return;
    const InteractionSettings& settings = *interactionSettings;
    const float speed = Speed();
    switch (movementMode_) {
        case MovementMode::Rest:
            break;
        case MovementMode::Accelerating:
            // The speed is tested before the push, so the last push may carry the block a little
            // over the maximum; after that it coasts without force.
            if (speed < settings.dragMaximumVelocity) {
                body->AddForce(movementDirection_ * settings.dragAcceleration);
            } else {
                movementMode_ = MovementMode::Coasting;
            }
            break;
        case MovementMode::Coasting:
            // A block that has lost its speed may get no further contact to stop it, so the move
            // is ended here.
            if (speed == 0)
                Stop();
            break;
        case MovementMode::Decelerating:
            // Braking ends at the minimum speed, not at zero, so the block still glides on until
            // it touches the obstacle.
            if (speed > settings.dragMinimumVelocity) {
                body->AddForce(movementDirection_ * -settings.dragDeceleration);
            }
            break;
        case MovementMode::FixedTarget:
            if (--movementFixedFrames_ <= 0)
                Stop();
            break;
    }
}

void Block::OnCollisionEnter(const engine::Collision& collision) {
    if (!Moving())
        return;  // the block that was hit does nothing
    // A contact of the step the move started in was made where the block stood before
    // (it touched two walls as it came to rest on a pad that sent it on at once).
    if (GetEngine().GetTime().physicsSteps == startedInStep_)
        return;
    // Raised before Stop, while the body is still dynamic and not yet snapped to its square.
    EveryMovementCollided.Raise(collision);
    Stop();
}

void Block::Stop() {
    movementMode_ = MovementMode::Rest;
    if (auto* body = rigidBody_.Get())
        body->SetType(engine::BodyType::Static);

    engine::Entity& entity = GetEntity();
    const engine::Vec3 local = entity.LocalPosition();
    // Rounds to the nearest whole square in the parent's frame, with halves going to the even one:
    // 2.5 becomes 2 and 3.5 becomes 4.
    const engine::Vec3 snapped{engine::RoundHalfEven(local.x), engine::RoundHalfEven(local.y), 0};
    entity.SetLocalPosition(snapped);

    if (auto* warning = collisionWarning.Get())
        warning->GetEntity().SetActive(false);

    // previousPosition_ dates from the last finished turn, not from the last StartMove. A block
    // sent on by a pad from (5, 3) to (5, 6) is still compared with (2, 3), where its turn began.
    const bool moved = !SamePosition(snapped, previousPosition_);
    if (moved)
        EveryMovementBeforeFinished.Raise(*this);
    if (moved && !silenceNextSettle_) {
        sounds::Play(*this, sounds::kBlockSettle);
        sounds::Buzz(*this, sounds::kSettleBuzzMs);
    }
    if (!moved && !silenceNextSettle_) {
        // A flick into a wall or a block: the turn counts as the rules say, and the block
        // knocks and leans that way, so the player sees the flick was taken.
        sounds::Play(*this, sounds::kBlockKnock);
        if (auto* nudge = GetComponent<BlockNudge>())
            nudge->Bump(movementDirection_);
    }
    // The silence covers one stop, whether or not that stop would have made a sound.
    silenceNextSettle_ = false;

    if (thisMovementFinished_ && (!thisMovementFinishedIgnoreZeroMovements_ || moved)) {
        // The handler now owns the end of the move; copy it, as it may replace itself.
        MovementEventDelegate handler = thisMovementFinished_;
        // A bare subscription made after a claim replaces the handler but leaves claim_ as it was.
        // With claim token 4 and current token 5 the handler has no owner, so its end is not
        // watched.
        const bool claimed = claim_.token != 0 && claim_.token == thisMovementFinishedToken_;
        if (claimed) {
            // Filled in before the handler runs, because StopFinished, StartMove and EndMoveLater,
            // called from inside it, all act on openEnd_.
            openEnd_.Clear();
            openEnd_.owner = claim_.owner;
            openEnd_.name = claim_.name;
            openEnd_.open = true;
        }
        handler(*this);
        // Still open means the handler has not ended the move itself. The old watch is stopped
        // first, so that one at most is running.
        if (claimed && openEnd_.open) {
            openEndWatch_.Stop();
            openEndWatch_ = StartSequence(WatchClaimedEnd());
        }
        return;
    }
    StartSequence(FinishAtEndOfFrame());
}

engine::Sequence Block::FinishAtEndOfFrame() {
    co_await engine::EndOfFrame();
    StopFinishedDefault();
}

// Looks at the open end once per frame, until the move is ended, the owner is gone, or nothing is
// left that could end it.
engine::Sequence Block::WatchClaimedEnd() {
    for (;;) {
        co_await engine::EndOfFrame();
        if (!openEnd_.open)
            co_return;
        const engine::Component* owner = openEnd_.owner.Get();
        if (!owner) {
            // The owner went with its sequences before it could end the move.
            StopFinishedDefault();
            co_return;
        }
        // An owner on its way out is gone by the next frame.
        if (owner->IsMarkedForDestruction() || openEnd_.endsIt.Running())
            continue;
        // The report is made once and the watch ends with it; the turn itself stays open.
        ReportUnendedMove();
        co_return;
    }
}

void Block::ReportUnendedMove() {
    const engine::Vec3 at = GetEntity().Position();
    lastUnendedMoveReport_ =
        fmt::format("the turn of block '{}' at ({}, {}) never ended: '{}' claimed its end",
                    GetEntity().Name(), at.x, at.y, openEnd_.name);
    ++unendedMoveReports_;
    engine::log::Warning("{}", lastUnendedMoveReport_);
}

// The open end is closed first, so a watch still running finds nothing to do. The turn manager is
// told while previousPosition_ still holds the start of the turn, and only then does the current
// square become the start of the next one.
void Block::StopFinished(bool triggerAITurn) {
    openEnd_.Clear();
    if (auto* moves = itemMoveManager.Get())
        moves->MoveFinish(*this, triggerAITurn);
    previousPosition_ = GetEntity().LocalPosition();
    thisMovementFinished_ = nullptr;
    thisMovementFinishedToken_ = 0;
    claim_.Clear();
}

void Block::StopFinishedDefault() {
    StopFinished(!SamePosition(GetEntity().LocalPosition(), previousPosition_));
}

// The bots get their turn here even when the block has not left its square.
void Block::Destroy() {
    StopFinished(true);
    // Off the board from now on: the goal is tested at the end of this frame, before the
    // scene lets go of the entity.
    overTargetCount_ = 0;
    GetScene().Destroy(GetEntity());
}

Block::HandlerToken Block::ThisMovementFinishedSubscribe(MovementEventDelegate handler,
                                                         bool ignoreZeroMovements) {
    thisMovementFinished_ = std::move(handler);
    thisMovementFinishedIgnoreZeroMovements_ = ignoreZeroMovements;
    // Counts up from 1, so 0 can mean no handler, and a token from a replaced handler does not
    // match again.
    thisMovementFinishedToken_ = ++lastHandlerToken_;
    return thisMovementFinishedToken_;
}

void Block::ThisMovementFinishedUnsubscribe(HandlerToken token) {
    if (thisMovementFinished_ && token == thisMovementFinishedToken_) {
        thisMovementFinished_ = nullptr;
        thisMovementFinishedToken_ = 0;
        // Only the claim on future stops goes; an end already handed over stays watched.
        claim_.Clear();
    }
}

Block::HandlerToken Block::ClaimMoveEnd(engine::Component& owner, MovementEventDelegate handler,
                                        bool ignoreZeroMovements) {
    engine::Handle<engine::Component> weakOwner = engine::HandleTo(&owner);
    // The handler is wrapped so that an owner destroyed before the stop is not called; the block
    // then ends the turn itself.
    const HandlerToken token = ThisMovementFinishedSubscribe(
        [weakOwner, handler = std::move(handler)](Block& block) {
            if (weakOwner)
                handler(block);
            else
                block.StopFinishedDefault();
        },
        ignoreZeroMovements);
    claim_.Clear();
    claim_.token = token;
    claim_.owner = weakOwner;
    claim_.name = fmt::format("{} ({})", owner.GetEntity().Name(), engine::ShortTypeName(owner));
    return token;
}

// Ignored once the move has ended. While the end is open, WatchClaimedEnd waits for as long as
// this sequence runs.
void Block::EndMoveLater(engine::SequenceHandle sequence) {
    if (openEnd_.open)
        openEnd_.endsIt = std::move(sequence);
}

// The glow is placed by an offset in world axes, so it stays on the same side of the block
// whichever way the block has turned.
void Block::NotifyBlockRotated() {
    BlockRotated.Raise(*this);
    if (auto* glow = Glow.Get())
        glow->GetEntity().SetPosition(GetEntity().Position() + kGlowOffset);
}

engine::Sequence Block::Fade(engine::Handle<engine::SpriteRenderer> sprite, engine::Color from,
                             engine::Color to) {
    // Counts frames, not seconds. The last step of the loop reaches 29/30 of the way, and the line
    // after it sets the exact end colour.
    for (int i = 0; i < kFadeSteps; ++i) {
        if (auto* s = sprite.Get())
            s->SetColor(engine::Lerp(from, to, static_cast<float>(i) / kFadeSteps));
        co_await engine::NextFrame();
    }
    if (auto* s = sprite.Get())
        s->SetColor(to);
}

void Block::FadeColorTo(engine::Color bodyColor, engine::Color glowColor) {
    engine::SpriteRenderer* body = BlockBody();
    engine::SpriteRenderer* glow = Glow.Get();
    // The colours are read as they stand now, so a fade that interrupts another goes on from the
    // shade reached. The old fades are stopped, or two sequences would write to the same sprite.
    const engine::Color bodyFrom = body ? body->GetColor() : engine::Color{};
    const engine::Color glowFrom = glow ? glow->GetColor() : engine::Color{};
    bodyFade_.Stop();
    glowFade_.Stop();
    bodyFade_ = StartSequence(Fade(engine::HandleTo(body), bodyFrom, bodyColor));
    glowFade_ = StartSequence(Fade(engine::HandleTo(glow), glowFrom, glowColor));
}

void Block::ChangeOverTargetCount(int delta) {
    // Held at zero, so one leave too many cannot make a later enter go uncounted.
    overTargetCount_ = std::max(overTargetCount_ + delta, 0);
    if (overTargetCount_ == 0) {
        FadeColorTo(defaultBlockColor_, engine::Color{0, 0, 0, 0});
        // The pulse may have stopped at any size, so the full size is put back.
        GetEntity().SetLocalScale({1, 1, 1});
    } else if (overTargetCount_ == 1) {
        overTargetAnimationFrame_ = 0;
        FadeColorTo(targetColor, targetColor);
    }
}

void Block::OnFrameTick() {
    if (overTargetCount_ <= 0)
        return;
    // Frame 0 gives phase 1 and scale 1.0, frame 15 gives phase 0 and scale 0.8, and frame 30 is
    // back at 1.0.
    const float phase =
        std::fabs(static_cast<float>(overTargetAnimationFrame_ % kPulsePeriod) - 15.0f) / 15.0f;
    const float s = 0.8f + 0.2f * phase;
    GetEntity().SetLocalScale({s, s, 0});
    ++overTargetAnimationFrame_;
}

void Block::SetDefaultBlockColor(engine::Color color) {
    defaultBlockColor_ = color;
    if (auto* body = BlockBody())
        body->SetColor(color);
}

}  // namespace glissade
