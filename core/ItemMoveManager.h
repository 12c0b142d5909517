#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/IGoal.h"
#include "core/MoveRecorder.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/sequence/Sequence.h"

namespace glissade {

class Block;
struct SceneReference;

// The turn manager of a level scene. A player move makes the level busy until the block
// has come to rest, every bot has taken its move in order, the move has been recorded and
// counted and the goal has been tested. Reaching the goal completes the level.
class ItemMoveManager : public engine::ComponentBase<ItemMoveManager> {
  public:
    using AIMoveDelegate = std::function<void()>;
    using Clock = std::chrono::system_clock;

    // Set by the level's builder.
    engine::Handle<IGoal> Goal;
    // The shared recorder of played moves; empty when moves are not recorded.
    std::shared_ptr<MoveRecorder> LevelRecorder;

    // Raised once when the goal is reached, after the level is marked complete; the level
    // scene controller saves the completion and shows the dialog.
    engine::Event<> LevelCompleted;

    std::vector<AIMoveDelegate> AIMovers;
    int AIMoveIndex = 0;

    bool Busy() const { return busy_; }
    int MoveCount() const { return moveCount_; }
    bool IsLevelComplete() const { return levelComplete_; }
    // Whole seconds since the last reset, rounded up.
    int SecondsSinceReset() const;
    static int SecondsBetween(Clock::time_point from, Clock::time_point to);

    void MoveStart(Block& block, engine::Vec3 movement);
    void MoveFinish(Block& block, bool triggerAITurn);
    // Said by an automatic mover that has nothing left to move (its bot is gone): the round
    // goes on with the next mover as if that bot had stayed put, instead of waiting for ever.
    void AutomaticMoverGone() { StartSequence(MoveFinishSequence(true, false)); }
    void MoveFinishedSubscriberReset() { AIMovers.clear(); }
    void MoveFinishedSubscribe(AIMoveDelegate subscriber) {
        AIMovers.push_back(std::move(subscriber));
    }
    void Reset(const SceneReference& sceneReference);
    // The visit began earlier, in a scene this one replaces (an undo replays into it).
    void ResumeVisit(Clock::time_point visitStart) { resetTime_ = visitStart; }
    Clock::time_point VisitStart() const { return resetTime_; }
    void LevelComplete();
    // Completes the level without its goal: the final level, whose cut scene takes over
    // from the usual completion. The turn under way ends as usual; then the level is
    // complete and stays busy, so the player moves nothing more, and the record of the
    // moves is closed as complete. LevelCompleted is not raised (no dialog, no chime),
    // and the moves made afterwards (the final curtain's pushes) are not recorded.
    void CompleteWithoutGoal();

    void OnCreate() override;
    void OnEnable() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    Clock::time_point Now() const;
    engine::Sequence MoveFinishSequence(bool isBot, bool triggerAITurn);
    bool ContinueAIRound();

    bool busy_ = false;
    bool levelComplete_ = false;
    bool completeAfterTurn_ = false;
    bool completedWithoutGoal_ = false;
    int moveCount_ = 0;
    Clock::time_point resetTime_{};
};

}  // namespace glissade
