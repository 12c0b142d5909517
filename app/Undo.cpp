/*
 * Takes back a move by loading the level again and replaying all recorded moves but the last.
 * UndoLastMove first checks that a turn may be undone, then hands the visit over to the session,
 * reloads the scene and runs each move to its end before starting the next.
 */
#include "app/Undo.h"

#include "core/Block.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "flow/SceneManager.h"
#include "input/DraggableBlock.h"
#include "progress/GameSession.h"
#include "testing/LevelPlayerRecorded.h"
#include "testing/LevelRecorder.h"

namespace glissade {

namespace {

// A replayed move that has not ended after this much game time never will.
constexpr int kMoveFrameLimit = 30 * 60;

}  // namespace

bool UndoLastMove(engine::Engine& engine, GameSession& session, LevelRecorder& recorder) {
    engine::Scene& scene = engine.CurrentScene();
    const auto* controller = scene.FindObjectOfType<SceneManager>();
    const auto* moves = scene.FindObjectOfType<ItemMoveManager>();
    // All refusals come before the first change, so a false result leaves the scene and the
    // session untouched.
    if (!controller || !moves || !controller->sceneReference || controller->Completed() ||
        moves->IsLevelComplete() || moves->Busy())
        return false;
    // A copy, so the list to replay does not depend on what the recorder does once the level is
    // loaded again.
    std::vector<LevelMove> played = recorder.Recording().moves;
    if (played.empty())
        return false;
    played.pop_back();

    // Has to precede the load: it reads the visit's start from the old scene, whose objects are
    // not used afterwards.
    session.CarryVisitOver({controller->sceneReference->guid, moves->VisitStart()});
    engine.LoadSceneNow(scene.BuildIndex());
    engine.RunFrames(1);  // the level starts
    for (const LevelMove& move : played) {
        engine::Scene& fresh = engine.CurrentScene();
        // Looked up again for each move, since earlier moves may have shifted, added or removed
        // blocks.
        const std::vector<DraggableBlock*> blocks = fresh.FindObjectsOfType<DraggableBlock>();
        DraggableBlock* draggable =
            LevelPlayerRecorded::FindDraggableBlockInPosition(blocks, move.StartState);
        Block* block = draggable ? draggable->GetBlock() : nullptr;
        // The replay stops here but the function still returns true, because the level has already
        // been reloaded.
        if (!block) {
            engine::log::Warning("undo: no block at {}, {}; the moves after it are lost",
                                 move.StartState.x, move.StartState.y);
            break;
        }
        // As recorded: a direction in the block's own frame.
        block->StartMove({static_cast<float>(move.MoveDirection.x),
                          static_cast<float>(move.MoveDirection.y), 0});
        auto* turns = fresh.FindObjectOfType<ItemMoveManager>();
        if (!engine.RunUntil([&] { return !turns->Busy(); }, kMoveFrameLimit)) {
            engine::log::Warning("undo: a replayed move did not end");
            break;
        }
    }
    return true;
}

}  // namespace glissade
