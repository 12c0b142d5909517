#include "play/Undo.h"

#include "core/Block.h"
#include "core/BlockNudge.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "flow/SceneManager.h"
#include "input/DraggableBlock.h"
#include "progress/GameSession.h"
#include "recording/LevelRecorder.h"
#include "recording/MoveReplay.h"

namespace glissade {

namespace {

// A replayed move that has not ended after this much game time never will.
constexpr int kMoveFrameLimit = 30 * 60;

// The position is already exact; the block taken back is only drawn sliding from where it
// stood to its square, so the player sees what the undo changed. Squares of a recording are
// the block's local position, and the board is neither turned nor scaled.
void SlideBack(engine::Scene& scene, const LevelMove& undone) {
    const std::vector<DraggableBlock*> blocks = scene.FindObjectsOfType<DraggableBlock>();
    for (DraggableBlock* draggable : blocks)
        if (auto* nudge = draggable->GetComponent<BlockNudge>())
            nudge->Settle();  // a bump of the last replayed move is no part of the position
    DraggableBlock* restored = FindRecordedBlock(blocks, undone.StartState);
    auto* nudge = restored ? restored->GetComponent<BlockNudge>() : nullptr;
    if (!nudge)
        return;
    nudge->SlideFrom({static_cast<float>(undone.EndState.x - undone.StartState.x),
                      static_cast<float>(undone.EndState.y - undone.StartState.y)});
}

}  // namespace

bool UndoLastMove(engine::Engine& engine, GameSession& session, LevelRecorder& recorder) {
    engine::Scene& scene = engine.CurrentScene();
    const auto* controller = scene.FindObjectOfType<SceneManager>();
    const auto* moves = scene.FindObjectOfType<ItemMoveManager>();
    if (!controller || !moves || !controller->sceneReference || controller->Completed() ||
        moves->IsLevelComplete() || moves->Busy())
        return false;
    std::vector<LevelMove> played = recorder.Recording().moves;
    if (played.empty())
        return false;
    const LevelMove undone = played.back();
    played.pop_back();

    // The replay is the past, played again in an instant: nothing of it is heard.
    engine::SoundQueue& sound = engine.SoundRequests();
    const bool wasMuted = sound.Muted();
    sound.SetMuted(true);
    session.CarryVisitOver({controller->sceneReference->guid, moves->VisitStart()});
    engine.LoadSceneNow(scene.BuildIndex());
    engine.RunFrames(1);  // the level starts
    for (const LevelMove& move : played) {
        engine::Scene& fresh = engine.CurrentScene();
        const std::vector<DraggableBlock*> blocks = fresh.FindObjectsOfType<DraggableBlock>();
        DraggableBlock* draggable = FindRecordedBlock(blocks, move.StartState);
        Block* block = draggable ? draggable->GetBlock() : nullptr;
        if (!block) {
            engine::log::Warning("undo: no block at {}, {}; the moves after it are lost",
                                 move.StartState.x, move.StartState.y);
            break;
        }
        StartRecordedMove(*block, move);
        auto* turns = fresh.FindObjectOfType<ItemMoveManager>();
        if (!engine.RunUntil([&] { return !turns->Busy(); }, kMoveFrameLimit)) {
            engine::log::Warning("undo: a replayed move did not end");
            break;
        }
    }
    sound.SetMuted(wasMuted);
    SlideBack(engine.CurrentScene(), undone);
    return true;
}

}  // namespace glissade
