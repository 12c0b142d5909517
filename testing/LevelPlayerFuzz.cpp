/*
 * Plays random moves in one level and checks the board around them. TestLevel loads the scene,
 * then repeats a cycle: check the layout, pick a block and a direction, start the move, wait for
 * its end, and look for a stuck turn manager, blocks in walls and wrongly used counts.
 * CandidateDirections decides which moves are open, both when blocks are filtered and when a
 * direction is drawn. Whatever is held across a wait is held in handles, since a move or a reload
 * can remove it. Each way out reports TestCompleted once, after the problem if there is one.
 */
#include "testing/LevelPlayerFuzz.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/Block.h"
#include "core/GridHelper.h"
#include "core/ItemMoveManager.h"
#include "core/MoveRules.h"
#include "core/RandomHelper.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "gadgets/FloorVortex.h"
#include "input/DraggableBlock.h"
#include "input/DraggableBlockLimitedCount.h"
#include "recording/LevelRecorder.h"
#include "testing/ITestController.h"

namespace glissade {

namespace {

// Pads of a pair stand in one column when their x agree to within this, and a block is on
// their line when it is this close to it.
constexpr float kLineTolerance = 0.1f;
// Compared with a squared distance, so it stands for 0.00001 units.
constexpr float kSamePlaceSquared = 1e-10f;

float SquaredDistance(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The ends may come in either order and are included: 2 lies between 5 and 1.
bool Between(float value, float a, float b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
}

// True only for the same sense, within about 2.5 degrees: (1,1,0) and (2,2,0) give a cosine of 1,
// (1,0,0) and (1,1,0) give 0.707, and opposite vectors give -1. A zero vector has no direction and
// would divide by zero, so it matches nothing.
bool Parallel(engine::Vec3 a, engine::Vec3 b) {
    const float la = a.Length();
    const float lb = b.Length();
    if (la == 0 || lb == 0)
        return false;
    return (a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb) > 0.999f;
}

}  // namespace

std::string LevelPlayerFuzz::ProblemText(const SceneReference& sceneReference, bool followRules,
                                         const std::string& description) {
    return fmt::format("Fuzz: problem with level '{}' followRules: {} description: {}",
                       engine::Printable(sceneReference.levelName), BoolText(followRules),
                       description);
}

// The controller hears of the problem in either case; a canary run only holds back the recorder's
// log.
void LevelPlayerFuzz::LogProblem(ITestController& controller, const SceneReference& sceneReference,
                                 bool followRules, const std::string& description) {
    controller.LogProblem(ProblemText(sceneReference, followRules, description));
    if (!isCanaryTest && LevelRecorder)
        LevelRecorder->SendLog();
}

// Judges by position alone, so it means something only for a block still moving after the wait.
// Pads at (0,0) and (0,4) share a column, and a block at (0.05,2) is within 0.1 of it and between
// them, so it is caught. Pads not in one column are taken as a row at the first pad's y.
bool LevelPlayerFuzz::BlockIsInInfiniteLoop(const Block& block) const {
    const engine::Vec3 b = block.GetEntity().Position();
    for (const FloorVortex* vortex : GetScene().FindObjectsOfType<FloorVortex>()) {
        const FloorPair* paired = vortex->PairedObject.Get();
        if (!paired)
            continue;
        const engine::Vec3 p = vortex->GetEntity().Position();
        const engine::Vec3 q = paired->GetEntity().Position();
        const bool caught = std::fabs(p.x - q.x) < kLineTolerance
                                ? std::fabs(b.x - p.x) < kLineTolerance && Between(b.y, p.y, q.y)
                                : std::fabs(b.y - p.y) < kLineTolerance && Between(b.x, p.x, q.x);
        if (caught)
            return true;
    }
    return false;
}

std::vector<engine::Vec3> LevelPlayerFuzz::CandidateDirections(const DraggableBlock& draggable,
                                                               bool followRules) const {
    if (!followRules)
        return {allMoveDirections.begin(), allMoveDirections.end()};
    std::vector<engine::Vec3> allowed;
    const Block* block = draggable.GetBlock();
    const ItemMoveManager* moves = TurnManager();
    if (!block || !moves)
        return allowed;
    // The rulebook snaps a flick onto the nearest allowed direction; a direction is the
    // block's own when the rulebook keeps it as it is.
    const engine::Entity& entity = block->GetEntity();
    for (const engine::Vec3 direction : allMoveDirections) {
        const engine::Vec2 world = entity.TransformDirection(direction.XY());
        // The rulebook is asked in world axes, but its movement is compared with the block's own
        // direction. If only right is allowed and (1,1,0) is snapped to (1,0,0), the cosine is
        // 0.707 and the diagonal is left out, so a snapped flick does not count as a move of its
        // own.
        const MoveDecision decision = CheckPlayerMove(*moves, *block, {world.x, world.y, 0});
        if (decision.Allowed() && Parallel(decision.movement, direction))
            allowed.push_back(direction);
    }
    return allowed;
}

engine::Sequence LevelPlayerFuzz::LoadLevel(const SceneReference& sceneReference) {
    GetEngine().LoadScene(sceneReference.levelSceneBuildIndex);
    co_await engine::Seconds(kLoadSeconds);
}

engine::Sequence LevelPlayerFuzz::TestLevel(ITestController& controller,
                                            SceneReference sceneReference, bool followRules,
                                            bool canary) {
    isCanaryTest = canary;
    // Logs first and completes second, so the controller has the problem before it moves on. Each
    // call must be followed by co_return, or the test would complete twice.
    auto fail = [&](const std::string& description) {
        LogProblem(controller, sceneReference, followRules, description);
        controller.TestCompleted();
    };
    if (!GetEngine().HasScene(sceneReference.levelSceneBuildIndex)) {
        fail(fmt::format("Failed at start. No scene {} for the level",
                         sceneReference.levelSceneBuildIndex));
        co_return;
    }
    co_await LoadLevel(sceneReference);
    if (const CheckResult pads = CheckAllPadsAlignedCorrectly(); !pads.ok) {
        fail("Failed at start. " + pads.text);
        co_return;
    }
    // A level without draggable blocks has nothing to play and ends without a problem.
    if (DraggableBlocks().empty()) {
        controller.TestCompleted();
        co_return;
    }

    // The blocks that have a move to make: with the rules, those the player could flick.
    auto playable = [&] {
        std::vector<DraggableBlock*> blocks = DraggableBlocks();
        if (followRules) {
            // Leaves only blocks with at least one direction, so the later random draw of a
            // direction has something to choose from.
            std::erase_if(blocks, [&](const DraggableBlock* block) {
                return CandidateDirections(*block, true).empty();
            });
        }
        return blocks;
    };

    int moveIndex = 0;
    while (moveIndex < MoveCount) {
        // The layout is checked before a move, so damage done by move 3 is reported under move 4.
        CheckResult layout = CheckNoBlocksOverlap();
        if (layout.ok)
            layout = CheckAllBlocksAlignedCorrectly();
        if (!layout.ok) {
            fail(fmt::format("Failed on move {}. {}", moveIndex, layout.text));
            co_return;
        }
        // Every block gone (zapped, merged), or none left that the player may move: the
        // player could only start over, and so do we, at the same move.
        std::vector<DraggableBlock*> blocks = playable();
        if (blocks.empty()) {
            co_await LoadLevel(sceneReference);
            blocks = playable();
            // Still nothing after a fresh load means the level can't offer a move; ending here
            // keeps the loop from reloading for ever, as `moveIndex` has not advanced.
            if (blocks.empty()) {
                engine::log::Info("Level '{}' offers no move to play",
                                  engine::Printable(sceneReference.levelName));
                controller.TestCompleted();
                co_return;
            }
        }

        engine::Random& random = GetEngine().GetRandom();
        const engine::Handle<ItemMoveManager> moves = engine::HandleTo(TurnManager());
        DraggableBlock* chosen = RandomHelper::RandomElementOf(random, blocks);
        const std::vector<engine::Vec3> directions = CandidateDirections(*chosen, followRules);
        const engine::Vec3 direction = RandomHelper::RandomElementOf(random, directions);
        const engine::Handle<DraggableBlockLimitedCount> limited =
            engine::HandleTo(chosen->GetComponent<DraggableBlockLimitedCount>());
        const int countBefore = limited ? limited->Count : 0;
        const engine::Vec3 startPosition = chosen->GetEntity().Position();
        const engine::Handle<Block> block = engine::HandleTo(chosen->GetBlock());
        // Reached only without the rules, because with them a draggable without a Block has no
        // candidate directions and was filtered out.
        if (!block) {
            fail(fmt::format("Failed on move {}. Draggable block {} has no Block", moveIndex,
                             ComponentText(*chosen)));
            co_return;
        }

        block->StartMove(direction);
        co_await WaitForEndOfMove();

        // Busy after the wait means the move did not end in time. A completed level also stays
        // busy, so it is excepted here and reloaded below.
        if (moves && moves->Busy() && !moves->IsLevelComplete()) {
            if (block && BlockIsInInfiniteLoop(*block)) {
                engine::log::Info("Block is in infinite loop");
                // With MoveCount 50 this adds 12, and the increment at the end of the cycle makes
                // it 13. Four such moves in a row take the index from 0 to 52 and end the test.
                moveIndex += MoveCount / 4;
                co_await LoadLevel(sceneReference);
            } else {
                fail(
                    fmt::format("Failed on move {}. Item Move Manager is busy after timeout. "
                                "Started from {} moving with direction {}",
                                moveIndex, VectorText(startPosition), VectorText(direction)));
                co_return;
            }
        }

        // Checks the whole board and not just the chosen block.
        for (const DraggableBlock* each : DraggableBlocks()) {
            const engine::Entity& entity = each->GetEntity();
            if (GridHelper::OccupiedByWall(GetScene(), entity.Position())) {
                fail(fmt::format("Failed on move {}. Block at {} is inside the wall", moveIndex,
                                 VectorText(entity.LocalPosition())));
                co_return;
            }
        }
        // After a reload the handle is empty and the check falls away; a block about to be
        // destroyed is skipped too.
        if (const DraggableBlockLimitedCount* count = limited.Get();
            count && !count->IsMarkedForDestruction()) {
            const engine::Entity& entity = count->GetEntity();
            if (SquaredDistance(entity.Position(), startPosition) < kSamePlaceSquared &&
                count->Count != countBefore) {
                fail(
                    fmt::format("Failed on move {}. Block at {} had limited count decremented "
                                "to {} even though it didn't move",
                                moveIndex, VectorText(entity.LocalPosition()), count->Count));
                co_return;
            }
        }
        if (moves && moves->IsLevelComplete())
            co_await LoadLevel(sceneReference);
        ++moveIndex;
    }
    controller.TestCompleted();
}

}  // namespace glissade
