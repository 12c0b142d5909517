/*
 * Runs the turns of a level around the busy flag. MoveStart sets it, and the end of a block's move
 * starts MoveFinishSequence, which tests the goal, calls on the bots through ContinueAIRound and
 * closes the turn with the recorder and the counter. A level is completed either by its goal or by
 * CompleteWithoutGoal, and both leave the flag set so that the player can start nothing more.
 */
#include "core/ItemMoveManager.h"

#include <cmath>

#include "core/AutomaticMover.h"
#include "core/Block.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"

namespace glissade {

void ItemMoveManager::OnCreate() {
    resetTime_ = Now();
    // Movers that subscribed before this call are dropped, so they must subscribe after it.
    AIMovers.clear();
}

void ItemMoveManager::OnEnable() {
    busy_ = false;
}

void ItemMoveManager::RemapReferences(engine::ReferenceRemap& remap) {
    remap(Goal);
}

ItemMoveManager::Clock::time_point ItemMoveManager::Now() const {
    return GetScene().GetEngine().WallClock().Now();
}

int ItemMoveManager::SecondsBetween(Clock::time_point from, Clock::time_point to) {
    const std::chrono::duration<float> elapsed = to - from;
    // Rounds up: 2.1 seconds count as 3, exactly 2 stay 2.
    return static_cast<int>(std::ceil(elapsed.count()));
}

int ItemMoveManager::SecondsSinceReset() const {
    return SecondsBetween(resetTime_, Now());
}

void ItemMoveManager::MoveStart(Block& block, engine::Vec3 movement) {
    busy_ = true;
    if (LevelRecorder && !completedWithoutGoal_)
        LevelRecorder->MoveStart(block, movement);
}

void ItemMoveManager::MoveFinish(Block& block, bool triggerAITurn) {
    const bool isBot = block.GetEntity().GetComponent<AutomaticMover>() != nullptr;
    StartSequence(MoveFinishSequence(isBot, triggerAITurn));
}

void ItemMoveManager::Reset(const SceneReference& sceneReference) {
    moveCount_ = 0;
    busy_ = false;
    levelComplete_ = false;
    // A postponed completion left standing would complete the restarted level at the end of its
    // first turn.
    completeAfterTurn_ = false;
    completedWithoutGoal_ = false;
    resetTime_ = Now();
    if (LevelRecorder)
        LevelRecorder->LevelStart(sceneReference);
}

// The record is closed and the flags are set before the event, so its subscribers already find the
// level complete.
void ItemMoveManager::LevelComplete() {
    busy_ = true;
    levelComplete_ = true;
    if (LevelRecorder)
        LevelRecorder->LevelComplete();
    LevelCompleted.Raise();
}

void ItemMoveManager::CompleteWithoutGoal() {
    if (levelComplete_ || completeAfterTurn_)
        return;
    if (busy_) {
        completeAfterTurn_ = true;  // MoveFinishSequence completes it
        return;
    }
    busy_ = true;
    levelComplete_ = true;
    completedWithoutGoal_ = true;
    if (LevelRecorder)
        LevelRecorder->LevelComplete();
}

engine::Sequence ItemMoveManager::MoveFinishSequence(bool isBot, bool triggerAITurn) {
    co_await engine::EndOfFrame();
    if (completedWithoutGoal_)
        co_return;  // one of the final curtain's pushes: no bots, no record, still over
    const auto* goal = Goal.Get();
    const bool achieved = goal && goal->Achieved();
    // An achieved goal skips the bots, even in the middle of a round: the level is won before the
    // next one can move and spoil it.
    if (!achieved) {
        if (isBot) {
            // Another bot has been set moving; its own end runs this again.
            if (!ContinueAIRound())
                co_return;
        } else if (triggerAITurn && !AIMovers.empty()) {
            AIMoveIndex = 0;
            if (!ContinueAIRound())
                co_return;
        }
    }
    if (LevelRecorder)
        LevelRecorder->MoveFinish(GetScene());
    // Must be cleared before the completion below: CompleteWithoutGoal postpones itself while
    // busy_ is set. Both kinds of completion set it again.
    busy_ = false;
    ++moveCount_;
    if (achieved) {
        LevelComplete();
    } else if (completeAfterTurn_) {
        completeAfterTurn_ = false;
        CompleteWithoutGoal();
    }
}

bool ItemMoveManager::ContinueAIRound() {
    // With an empty list or an index past the last mover nothing is called.
    if (AIMoveIndex > static_cast<int>(AIMovers.size()) - 1)
        return true;
    const int i = AIMoveIndex;
    const int n = static_cast<int>(AIMovers.size());
    AIMoveIndex = i + 1;
    // Copy the entry: it may rebuild the list while it runs.
    AIMoveDelegate entry = AIMovers[static_cast<std::size_t>(i)];
    entry();
    return i + 1 >= n;
}

}  // namespace glissade
