/*
 * Replays one recorded level and compares the board with the recording at each move. TestRecording
 * finds the level by guid, loads its scene, and for each move checks layout, block count, start
 * block and bots before starting it, then bots, end block, rotation, walls and count after it.
 * CheckBots serves both sides of a move, and ProblemText adds the move itself to the message. The
 * order matters: the start block is remembered by handle before the move, so that afterwards it
 * can be told from another block standing on the end square.
 */
#include "testing/LevelPlayerRecorded.h"

#include <fmt/format.h>

#include "core/Block.h"
#include "core/GridHelper.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Printable.h"
#include "gadgets/Bot.h"
#include "input/DraggableBlock.h"
#include "input/DraggableBlockLimitedCount.h"
#include "progress/LevelManager.h"
#include "recording/LevelRecorder.h"
#include "recording/MoveReplay.h"
#include "testing/ITestController.h"

namespace glissade {

namespace {

// A block that did not move is exactly where it was.
constexpr float kSamePlaceSquared = 1e-10f;

// Left squared, to be compared with kSamePlaceSquared without a square root.
float SquaredDistance(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

// With three moves, index 2 appends the JSON of the third; -1, used before the first move and
// after the last, appends nothing.
std::string LevelPlayerRecorded::ProblemText(const LevelRecording& recording, int moveIndex,
                                             const std::string& description) {
    std::string text = fmt::format("Problem with level '{}' recorded at {} moveIndex: {}: {}\n",
                                   engine::Printable(recording.levelName), recording.recordingTime,
                                   moveIndex, description);
    if (moveIndex >= 0 && static_cast<std::size_t>(moveIndex) < recording.moves.size())
        text += MoveToJson(recording.moves[static_cast<std::size_t>(moveIndex)]);
    return text;
}

// Goes from the recorded states to the bots, so an empty list passes at once. A bot is looked up
// by its state first, and only a bot that was found has its direction compared.
std::string LevelPlayerRecorded::CheckBots(const std::vector<RecordedBlockState>& states,
                                           bool start) const {
    const std::vector<Bot*> bots = Bots();
    const char* when = start ? "start" : "end";
    const char* When = start ? "Start" : "End";
    for (const RecordedBlockState& state : states) {
        const Bot* bot = FindRecordedBot(bots, state);
        if (!bot)
            return fmt::format("Could not find {} bot at {}, {}", when, state.x, state.y);
        if (state.rotation != bot->Direction) {
            return fmt::format("{} bot at {}, {} has wrong rotation. Expected: {} actual: {}", When,
                               state.x, state.y, state.rotation, bot->Direction);
        }
    }
    return {};
}

engine::Sequence LevelPlayerRecorded::TestRecording(ITestController& controller,
                                                    LevelRecording recording) {
    // Shared with `fail` by reference, so a problem names the move the loop has reached; -1 stands
    // for the time before the first move.
    int moveIndex = -1;
    auto fail = [&](const std::string& description) {
        controller.LogProblem(ProblemText(recording, moveIndex, description));
        controller.TestCompleted();
    };

    // A recording of a level that is gone (renamed guid, removed level) cannot be
    // replayed; saying so beats waiting for a level that never loads.
    const SceneReference* level = nullptr;
    if (LevelManager) {
        // The index maps a guid to a place in `levels`; `at` throws if that place is out of range.
        const auto& indexes = LevelManager->LevelIndexes();
        if (const auto found = indexes.find(recording.levelGuid); found != indexes.end())
            level = &LevelManager->levels.at(static_cast<std::size_t>(found->second));
    }
    if (!level) {
        fail(fmt::format("Failed at start. No level with guid '{}' in the catalogue",
                         engine::Printable(recording.levelGuid)));
        co_return;
    }
    engine::Engine& engine = GetEngine();
    // Being in the catalogue does not mean the engine has the scene, so this is asked before
    // loading.
    if (!engine.HasScene(level->levelSceneBuildIndex)) {
        fail(fmt::format("Failed at start. No scene {} for level '{}'", level->levelSceneBuildIndex,
                         engine::Printable(level->levelName)));
        co_return;
    }
    engine.LoadScene(level->levelSceneBuildIndex);
    co_await engine::Seconds(kLoadSeconds);

    if (const CheckResult pads = CheckAllPadsAlignedCorrectly(); !pads.ok) {
        fail("Failed at start. " + pads.text);
        co_return;
    }
    // Taken after the load, so that it refers to the loaded scene's turn manager, and as a handle
    // because it is used again after each wait.
    const engine::Handle<ItemMoveManager> moves = engine::HandleTo(TurnManager());

    const int moveTotal = static_cast<int>(recording.moves.size());
    // A recording without moves skips the loop and gets only the completion check at the end.
    for (moveIndex = 0; moveIndex < moveTotal; ++moveIndex) {
        CheckResult layout = CheckNoBlocksOverlap();
        if (layout.ok)
            layout = CheckAllBlocksAlignedCorrectly();
        if (!layout.ok) {
            fail(layout.text);
            co_return;
        }
        const LevelMove& move = recording.moves[static_cast<std::size_t>(moveIndex)];

        const std::vector<DraggableBlock*> blocks = DraggableBlocks();
        // Compared before any block is looked up, so a missing or extra block is reported as such
        // and not as a start block that can't be found.
        if (static_cast<int>(blocks.size()) != move.BlockCount) {
            fail(
                fmt::format("Block count expected: {} actual: {}", move.BlockCount, blocks.size()));
            co_return;
        }
        DraggableBlock* start = FindRecordedBlock(blocks, move.StartState);
        if (!start) {
            fail(fmt::format("Could not find start block at {}, {}", move.StartState.x,
                             move.StartState.y));
            co_return;
        }
        // Kept as handles because the move may destroy the block. The count and position are
        // copied now, since both may differ after the wait.
        const engine::Handle<DraggableBlock> startBlock = engine::HandleTo(start);
        const engine::Handle<DraggableBlockLimitedCount> limited =
            engine::HandleTo(start->GetComponent<DraggableBlockLimitedCount>());
        const int countBefore = limited ? limited->Count : 0;
        const engine::Vec3 startPosition = start->GetEntity().Position();

        // Refused before the move is started, so the board is not compared with the end of a move
        // that the recording marks as unfinished.
        if (!move.MoveComplete) {
            fail("Recorded move is marked as incomplete.");
            co_return;
        }
        if (std::string bots = CheckBots(move.StartBots, true); !bots.empty()) {
            fail(bots);
            co_return;
        }

        Block* block = start->GetBlock();
        if (!block) {
            fail(fmt::format("Could not find start block at {}, {}", move.StartState.x,
                             move.StartState.y));
            co_return;
        }
        StartRecordedMove(*block, move);
        co_await WaitForEndOfMove();

        // After the last move a busy turn manager is the completed level, which stays busy.
        if (moves && moves->Busy() && moveIndex < moveTotal - 1) {
            // With five moves, the turn manager must be idle after moves 0 to 3; only after move 4
            // may it still be busy.
            fail("Item Move Manager is busy after timeout.");
            co_return;
        }
        if (std::string bots = CheckBots(move.EndBots, false); !bots.empty()) {
            fail(bots);
            co_return;
        }
        // A block recorded as destroyed has no end square or rotation to compare, so the replay
        // goes on with the next move.
        if (move.EndState.destroyed)
            continue;

        const std::vector<DraggableBlock*> after = DraggableBlocks();
        DraggableBlock* end = FindRecordedBlock(after, move.EndState);
        // A block gone from the board and an empty end square agree: nothing stands there.
        DraggableBlock* startNow = startBlock.Get();
        if (startNow && startNow->IsMarkedForDestruction())
            startNow = nullptr;
        // Compares identity, not just presence. Another block on the end square fails, and so does
        // an empty square while the start block lives; the same block, or none on both sides,
        // passes.
        if (end != startNow) {
            fail(fmt::format("Block did not end at {}, {}", move.EndState.x, move.EndState.y));
            co_return;
        }
        if (!end)
            continue;
        const engine::Entity& entity = end->GetEntity();
        // Taken through the recorder's StateOf, so that the rotation is in the same terms as the
        // recorded one.
        const int rotation = LevelRecorder::StateOf(entity, false).rotation;
        if (rotation != move.EndState.rotation) {
            fail(fmt::format("Block has wrong rotation. Expected: {} actual: {}",
                             move.EndState.rotation, rotation));
            co_return;
        }
        if (GridHelper::OccupiedByWall(GetScene(), entity.Position())) {
            fail("Block is inside the wall: " + VectorText(entity.LocalPosition()));
            co_return;
        }
        // Here `end` is the start block and not marked for destruction, so the count belongs to
        // the block whose position is compared. It may change only if the block has moved.
        if (const DraggableBlockLimitedCount* count = limited.Get()) {
            if (SquaredDistance(entity.Position(), startPosition) < kSamePlaceSquared &&
                count->Count != countBefore) {
                fail(fmt::format(
                    "Block at {} had limited count decremented to {} even though it didn't move",
                    VectorText(entity.LocalPosition()), count->Count));
                co_return;
            }
        }
    }

    moveIndex = -1;
    // A turn manager that is gone counts as not complete. This logs directly instead of calling
    // `fail`, because TestCompleted follows in either case and must be called once.
    if (recording.levelComplete && !(moves && moves->IsLevelComplete()))
        controller.LogProblem(ProblemText(
            recording, -1, "Failed at end. Item Move Manager IsLevelComplete returned false."));
    controller.TestCompleted();
}

}  // namespace glissade
