/*
 * Records a short play of one level, replays it with the recorded tester and checks that every
 * difference is reported with the right move and text. Recording supplies the good play; a test
 * either doctors a copy of it or passes a tamper function that changes the loaded level. Replay
 * runs the result on a new rig and returns its problems, which are compared whole with the text
 * built by Expected. An additional or missing problem therefore fails a test as much as a wrong
 * one.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/TilemapHelper.h"
#include "input/DraggableBlockLimitedCount.h"
#include "tests/testing/RecordingSupport.h"
#include "tests/testing/TesterRig.h"

namespace glissade::testing {
namespace {

// Two draggable blocks, one of them counted, a bot that runs right after the first move,
// and a target the counted block reaches on the second: right, then down onto it, where
// the bot below stops it.
const std::string kMap =
    "#########\n"
    "#a......#\n"
    "#.......#\n"
    "#c......#\n"
    "#......x#\n"
    "#R......#\n"
    "#########\n";
// Recorded squares count y downwards from the top row: the counted block starts at (1, 3), the
// target is at (7, 4) and the bot at (1, 5). Flicked right, the block stops at (7, 3) and the bot
// runs to (7, 5). Flicked down, the block stops on the target, held by the bot.
const std::string kLevel = LevelText(kMap,
                                     "a = { block = \"draggable\" }\n"
                                     "c = { block = \"draggable\", count = 3 }\n"
                                     "R = { block = \"bot\", heading = 0 }\n"
                                     "x = { pad = \"target\" }",
                                     "\"BlockLimited\", \"BlockBot\"");

// Played once, on the first call, and then shared by the tests. It is constant, so a test that
// wants a different recording changes a copy.
const LevelRecording& Recording() {
    // Each entry is the start square followed by the direction: {7, 3, 0, 1} flicks the block at
    // (7, 3) down.
    static const LevelRecording recording =
        RecordCompletedPlay(kLevel, {{1, 3, 1, 0}, {7, 3, 0, 1}});
    return recording;
}

// Builds the full problem text. An index of -1 stands for a failure at the start or end of the
// replay; no move belongs to it, so the text ends right after the line feed.
std::string Expected(const LevelRecording& recording, int moveIndex,
                     const std::string& description) {
    return fmt::format("Problem with level 'test-level' recorded at {} moveIndex: {}: {}\n{}",
                       recording.recordingTime, moveIndex, description,
                       moveIndex >= 0 ? MoveToJson(recording.moves.at(moveIndex)) : "");
}

// Replays the recording; `tamper` may change the freshly loaded level before the first move.
std::vector<std::string> Replay(const LevelRecording& recording,
                                const std::function<void(TesterRig&)>& tamper = {}) {
    TesterRig rig(kLevel);
    rig.StartTest(rig.Recorded().TestRecording(rig, recording));
    if (tamper)
        tamper(rig);
    EXPECT_TRUE(rig.RunToCompletion());
    EXPECT_EQ(rig.completed, 1);
    // The extra frames would show a completion reported twice.
    rig.Engine().RunFrames(5);
    EXPECT_EQ(rig.completed, 1) << "TestCompleted once";
    return rig.problems;
}

TEST(RecordedReplay, TheRecordingMatchesThePlay) {
    const LevelRecording& r = Recording();
    ASSERT_EQ(r.moves.size(), 2u);
    EXPECT_TRUE(r.levelComplete);
    // The two draggable blocks; the bot is not counted here but kept in the lists of bots.
    EXPECT_EQ(r.moves[0].BlockCount, 2);
    ASSERT_EQ(r.moves[0].StartBots.size(), 1u);
    EXPECT_NE(r.moves[0].StartBots[0], r.moves[0].EndBots[0]) << "the bot moved";
}

TEST(RecordedReplay, AnUntouchedRecordingReplaysWithoutProblems) {
    EXPECT_EQ(Replay(Recording()), std::vector<std::string>{});
}

// Each case spoils one value and expects exactly one problem, so the replay must stop at the first
// difference instead of listing what follows from it.
TEST(RecordedReplay, EachDifferenceIsReportedWithTheMove) {
    struct Case {
        const char* name;
        // The move the problem must name, or -1 when it belongs to no move.
        int moveIndex;
        // Doctors the recording; gives the description expected.
        std::function<std::string(LevelRecording&)> doctor;
    };
    const std::vector<Case> cases = {
        {"block count", 0,
         [](LevelRecording& r) {
             r.moves[0].BlockCount = 3;
             return std::string("Block count expected: 3 actual: 2");
         }},
        {"start block", 0,
         [](LevelRecording& r) {
             // Points at (3, 3), an empty square, instead of (1, 3).
             r.moves[0].StartState.x += 2;
             return fmt::format("Could not find start block at {}, {}", r.moves[0].StartState.x,
                                r.moves[0].StartState.y);
         }},
        {"incomplete move", 1,
         [](LevelRecording& r) {
             r.moves[1].MoveComplete = false;
             return std::string("Recorded move is marked as incomplete.");
         }},
        {"start bot missing", 0,
         [](LevelRecording& r) {
             RecordedBlockState& bot = r.moves[0].StartBots[0];
             // The bot starts at (1, 5), so the replay looks for it at (4, 5) in vain.
             bot.x += 3;
             return fmt::format("Could not find start bot at {}, {}", bot.x, bot.y);
         }},
        {"start bot heading", 0,
         [](LevelRecording& r) {
             RecordedBlockState& bot = r.moves[0].StartBots[0];
             bot.rotation = 90;
             return fmt::format("Start bot at {}, {} has wrong rotation. Expected: 90 actual: 0",
                                bot.x, bot.y);
         }},
        {"end bot missing", 0,
         [](LevelRecording& r) {
             RecordedBlockState& bot = r.moves[0].EndBots[0];
             // The bot ends at (7, 5), and no bot stands at (5, 5).
             bot.x -= 2;
             return fmt::format("Could not find end bot at {}, {}", bot.x, bot.y);
         }},
        {"end bot heading", 0,
         [](LevelRecording& r) {
             RecordedBlockState& bot = r.moves[0].EndBots[0];
             bot.rotation = 180;
             return fmt::format("End bot at {}, {} has wrong rotation. Expected: 180 actual: 0",
                                bot.x, bot.y);
         }},
        {"wrong end", 0,
         [](LevelRecording& r) {
             // The block really stops at x = 7, and the recording now claims 6.
             r.moves[0].EndState.x -= 1;
             return fmt::format("Block did not end at {}, {}", r.moves[0].EndState.x,
                                r.moves[0].EndState.y);
         }},
        {"end rotation", 1,
         [](LevelRecording& r) {
             r.moves[1].EndState.rotation = 90;
             return std::string("Block has wrong rotation. Expected: 90 actual: 0");
         }},
        {"level not completed", -1,
         [](LevelRecording& r) {
             // Removes the move onto the target but leaves levelComplete set, so the remaining
             // move replays well and the check at the end fails.
             r.moves.pop_back();
             return std::string("Failed at end. Item Move Manager IsLevelComplete returned false.");
         }},
        {"completed without moves", -1,
         [](LevelRecording& r) {
             // With no moves to replay, the claim that the level was completed is still checked.
             r.moves.clear();
             return std::string("Failed at end. Item Move Manager IsLevelComplete returned false.");
         }},
        {"level not in the catalogue", -1,
         [](LevelRecording& r) {
             r.levelGuid = "no-such-guid";
             return std::string(
                 "Failed at start. No level with guid 'no-such-guid' in the catalogue");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRecording doctored = Recording();
        // The doctor has to run before Expected is called, because the expected text includes the
        // doctored move as JSON.
        const std::string description = c.doctor(doctored);
        EXPECT_EQ(Replay(doctored),
                  std::vector<std::string>{Expected(doctored, c.moveIndex, description)});
    }
}

TEST(RecordedReplay, AnUnfinishedRecordingWithoutMovesPasses) {
    LevelRecording r = Recording();
    r.moves.clear();
    // Without this the empty recording would fail at the end, as in the case "completed without
    // moves".
    r.levelComplete = false;
    EXPECT_EQ(Replay(r), std::vector<std::string>{});
}

// Expects the level to be loaded, since the block is looked up in the current scene; the tests
// call it from their tamper functions for that reason.
Block& CountedBlock(TesterRig& rig) {
    return *rig.Engine()
                .CurrentScene()
                .FindObjectOfType<DraggableBlockLimitedCount>()
                ->GetComponent<Block>();
}

// Both moves of the recording are hung, but the problem names move 0: the replay waits for the
// move manager after each move and does not go on to the second.
TEST(RecordedReplay, AMoveThatNeverEndsIsReportedBeforeTheLastMove) {
    const std::vector<std::string> problems = Replay(Recording(), [](TesterRig& rig) {
        CountedBlock(rig).EveryMovementBeforeStarted.Subscribe(
            [](Block& block) { block.ThisMovementFinishedSubscribe([](Block&) {}, false); });
    });
    EXPECT_EQ(problems, std::vector<std::string>{
                            Expected(Recording(), 0, "Item Move Manager is busy after timeout.")});
}

TEST(RecordedReplay, ABlockLeftInAWallIsReported) {
    const std::vector<std::string> problems = Replay(Recording(), [](TesterRig& rig) {
        // The wall grows under the block as it comes to rest.
        CountedBlock(rig).EveryMovementBeforeFinished.Subscribe([](Block& block) {
            // The block's own square is turned into wall just before its movement finishes, so the
            // move ends at the recorded place and only the wall check can object.
            engine::Tilemap* wall = TilemapHelper::GetTilemapNamed(block.GetScene(), "Wall");
            wall->SetTile(TilemapHelper::TilePosition(*wall, block.GetEntity().Position()), true);
        });
    });
    // The first move ends at (7, 3), which the problem prints as (7.0, 3.0, 0.0).
    const RecordedBlockState end = Recording().moves[0].EndState;
    EXPECT_EQ(problems,
              std::vector<std::string>{Expected(
                  Recording(), 0,
                  fmt::format("Block is inside the wall: ({}.0, {}.0, 0.0)", end.x, end.y))});
}

TEST(RecordedReplay, ACountLostWithoutMovingIsReported) {
    // The counted block flicked into the wall beside it does not move, and the bot with it.
    LevelRecording r = Recording();
    // Keeps the first move alone; with the level left unsolved, levelComplete has to be cleared as
    // well.
    r.moves.resize(1);
    r.levelComplete = false;
    LevelMove& move = r.moves[0];
    move.MoveDirection = {-1, 0};
    // Nothing moves, so the end states of block and bots must equal their start states, or the
    // replay would report a wrong end instead.
    move.EndState = move.StartState;
    move.EndBots = move.StartBots;
    // Replayed untouched first, to show that the altered recording is valid and that the problem
    // below comes from the lost count.
    EXPECT_EQ(Replay(r), std::vector<std::string>{}) << "the level keeps the count";

    const std::vector<std::string> problems = Replay(r, [](TesterRig& rig) {
        // A count lost as the move starts, as a faulty counter might lose it.
        CountedBlock(rig).EveryMovementBeforeStarted.Subscribe(
            [](Block& block) { --block.GetComponent<DraggableBlockLimitedCount>()->Count; });
    });
    // The legend gives the block a count of 3, so losing one leaves the 2 in the text.
    EXPECT_EQ(problems,
              std::vector<std::string>{Expected(
                  r, 0,
                  fmt::format("Block at ({}.0, {}.0, 0.0) had limited count decremented to 2 even "
                              "though it didn't move",
                              move.StartState.x, move.StartState.y))});
}

}  // namespace
}  // namespace glissade::testing
