#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/InteractionSettings.h"
#include "core/MovementMode.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sequence/Sequence.h"

namespace glissade {

class ItemMoveManager;

// A movable puzzle piece. StartMove makes its body dynamic and pushes it along one
// direction, one physics step at a time: it accelerates, coasts, and brakes once its
// warning area one unit ahead meets an obstacle; on touching something solid it stops,
// turns static and snaps to its square. Pads and special blocks hook into its events.
class Block : public engine::ComponentBase<Block> {
  public:
    using MovementEventDelegate = std::function<void(Block&)>;
    using MovementCollisionEventDelegate = std::function<void(const engine::Collision&)>;

    // Set by the entity template.
    std::shared_ptr<const InteractionSettings> interactionSettings;
    engine::Handle<engine::SpriteRenderer> blockBody;
    engine::Handle<engine::SpriteRenderer> Glow;
    engine::Handle<engine::BoxCollider> collisionWarning;
    // The level's turn manager, told of every start and end of this block's moves; a copy
    // keeps its original's.
    engine::Handle<ItemMoveManager> itemMoveManager;
    // The body's and glow's colour while the block covers a target: the level's target
    // colour.
    engine::Color targetColor{1, 0, 0, 1};
    // False for a block that lies flat on the floor, such as a trail block: it has no
    // solid body, other blocks slide over it, and it holds no square for the grid queries.
    bool holdsSquare = true;

    engine::Event<Block&> EveryMovementBeforeStarted;
    engine::Event<const engine::Collision&> EveryMovementCollided;
    engine::Event<Block&> EveryMovementBeforeFinished;
    engine::Event<Block&> BlockRotated;
    // The block leaves the board into another (a merge) from the square at this world
    // position, the last it stood on: its parts that act on the squares it slides off act
    // on that one.
    engine::Event<engine::Vec3> GoneFrom;

    // Starts a move along `movement`, a vector in the block's own frame of any non-zero
    // length. Callers make sure the level is not busy.
    void StartMove(engine::Vec3 movement);
    // Glides on at minimum speed for as long as it takes to cover the distance to
    // `target` (a world position), then stops. Only for a moving block.
    void MoveToFixedTarget(engine::Vec3 target);
    // The warning area met an obstacle.
    void CollisionWarning();
    // Ends this block's turn and tells the turn manager.
    void StopFinished(bool triggerAITurn);
    // Ends the turn; the bots move only when the block moved during it.
    void StopFinishedDefault();
    // Ends the turn and removes the block at the end of the frame.
    void Destroy();

    // Makes `handler` the one handler that takes over the end of the current move,
    // replacing any earlier one. The token lets its owner remove it again, and only it.
    // Gadgets claim the end with ClaimMoveEnd instead; this bare form has no owner.
    using HandlerToken = std::uint64_t;
    HandlerToken ThisMovementFinishedSubscribe(MovementEventDelegate handler,
                                               bool ignoreZeroMovements);
    void ThisMovementFinishedUnsubscribe(HandlerToken token);

    // How a gadget (a pad, or a part of the block itself) takes over the end of the turn
    // when it has to act once the block has come to rest on it.
    //
    // Who and when: a component of the level, while the block is on its way to rest,
    // usually from its trigger or collision hook. The claim holds for the current move
    // only; a claim made later replaces the earlier one, whose handler then never runs
    // (so the last pad whose centre a block crosses decides how its move ends). The
    // token lets the owner withdraw its own claim, and only its own.
    //
    // When the block comes to rest (at any stop, or only after it moved when
    // `ignoreZeroMovements`), `handler` runs and owns the end of the turn. Before it
    // returns it must end the move in one of four ways: StopFinished,
    // StopFinishedDefault, Destroy, or a new StartMove; or start a sequence that does so
    // and hand it to EndMoveLater. Otherwise the turn manager stays busy for ever, and
    // at the end of that frame (or once that sequence has finished) the block logs a
    // warning naming itself and the owner, and counts it in UnendedMoveReports.
    //
    // If the owner is destroyed before the block comes to rest, or while the sequence
    // it handed over still runs, the turn ends as StopFinishedDefault would end it.
    HandlerToken ClaimMoveEnd(engine::Component& owner, MovementEventDelegate handler,
                              bool ignoreZeroMovements);
    // Said by a claim's handler: `sequence` will end this move (see ClaimMoveEnd).
    void EndMoveLater(engine::SequenceHandle sequence);
    // The turns whose claimed end was never ended, and the last such report.
    int UnendedMoveReports() const { return unendedMoveReports_; }
    const std::string& LastUnendedMoveReport() const { return lastUnendedMoveReport_; }
    HandlerToken CurrentHandlerToken() const { return thisMovementFinishedToken_; }
    int DebugMovementFinishedLength() const { return thisMovementFinished_ ? 1 : 0; }

    void NotifyBlockRotated();
    void FadeColorTo(engine::Color bodyColor, engine::Color glowColor);
    void ChangeOverTargetCount(int delta);

    engine::Color DefaultBlockColor() const { return defaultBlockColor_; }
    void SetDefaultBlockColor(engine::Color color);

    bool Moving() const;
    engine::SpriteRenderer* BlockBody() const;
    MovementMode GetMovementMode() const { return movementMode_; }
    engine::Vec3 MovementDirectionUntransformed() const;
    engine::Vec3 MovementDirectionTransformed() const;
    engine::Vec3 PreviousPosition() const { return previousPosition_; }
    // The next stop is a pass through (a pad sends the block on): it makes no sound.
    void SilenceNextSettle() { silenceNextSettle_ = true; }
    int OverTargetCount() const { return overTargetCount_; }
    int MovementFixedFrames() const { return movementFixedFrames_; }

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnFrameTick() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void Stop();
    float Speed() const;
    engine::Sequence FinishAtEndOfFrame();
    engine::Sequence WatchClaimedEnd();
    void ReportUnendedMove();
    engine::Sequence Fade(engine::Handle<engine::SpriteRenderer> sprite, engine::Color from,
                          engine::Color to);

    engine::Handle<engine::Rigidbody> rigidBody_;
    engine::Vec3 previousPosition_{};
    // The physics step in which the current move started: contacts reported for that step
    // were made before the move (a pad may send a block on from inside a contact callback,
    // and the other contacts of the same step are still to be told).
    std::uint64_t startedInStep_ = 0;
    bool silenceNextSettle_ = false;
    MovementMode movementMode_ = MovementMode::Rest;
    engine::Vec2 movementDirection_{};
    engine::Vec2 movementFixedTarget_{};
    int movementFixedFrames_ = 0;
    engine::SequenceHandle bodyFade_;
    engine::SequenceHandle glowFade_;
    MovementEventDelegate thisMovementFinished_;
    HandlerToken thisMovementFinishedToken_ = 0;
    HandlerToken lastHandlerToken_ = 0;
    bool thisMovementFinishedIgnoreZeroMovements_ = false;

    // Who claimed the end of a move: the claim waiting for the block to stop, then the
    // end its handler left open. A copied block (a clone) starts with neither.
    struct ClaimOwner {
        ClaimOwner() = default;
        ClaimOwner(const ClaimOwner&) {}
        ClaimOwner& operator=(const ClaimOwner&) = delete;
        void Clear() {
            token = 0;
            owner.Reset();
            name.clear();
            open = false;
            endsIt = {};
        }
        HandlerToken token = 0;
        engine::Handle<engine::Component> owner;
        std::string name;  // "entity name (component type)"
        bool open = false;
        engine::SequenceHandle endsIt;
    };
    ClaimOwner claim_;
    ClaimOwner openEnd_;
    engine::SequenceHandle openEndWatch_;
    int unendedMoveReports_ = 0;
    std::string lastUnendedMoveReport_;
    engine::Color defaultBlockColor_{0, 0, 0, 0};
    int overTargetCount_ = 0;
    int overTargetAnimationFrame_ = 0;
};

}  // namespace glissade
