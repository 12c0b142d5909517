/*
 * Lets the fuzz tester play random moves on small levels and checks which moves were started, how
 * often the level was solved or restarted and which problems came up. Most tests go through Fuzz,
 * which builds a rig, seeds its random numbers, runs one test to completion and returns the
 * results as a FuzzRun. The move log is shared with the rig and outlives it, so it can be read
 * afterwards. Tests that need the live scene, to count lookups or place a block by hand, build the
 * rig themselves.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "tests/testing/TesterRig.h"

namespace glissade::testing {
namespace {

// What remains of a run once its rig is gone: the shared move log and copies of the problems and
// loop count.
struct FuzzRun {
    std::shared_ptr<MoveLog> moves = std::make_shared<MoveLog>();
    std::vector<std::string> problems;
    int loops = 0;
};

// Plays moveCount random moves on the level and returns what happened. The optional tamper runs
// after the test has been started and before any further frame, when the level's blocks can be
// found but have not been moved by the tester.
FuzzRun Fuzz(const std::string& level, int moveCount, bool followRules,
             const std::function<void(TesterRig&)>& tamper = {}) {
    FuzzRun run;
    int loops = 0;
    engine::log::Capture capture([&](engine::log::Level, std::string_view line) {
        // Each loop the tester runs into is counted by this exact log line; a change to its
        // wording would leave the count at zero.
        loops += line == "Block is in infinite loop" ? 1 : 0;
    });
    TesterRig rig(level, run.moves);
    // A fixed seed gives the same moves on every run, so the counts the tests expect hold.
    rig.Engine().GetRandom().Seed(7);
    // Drops any starts logged while the rig was built, so that the count begins with the load made
    // by TestLevel.
    run.moves->levelStarts = 0;
    rig.Fuzz().MoveCount = moveCount;
    rig.StartTest(rig.Fuzz().TestLevel(rig, rig.Level(), followRules, false));
    if (tamper)
        tamper(rig);
    EXPECT_TRUE(rig.RunToCompletion());
    // A few more frames would reveal a second completion.
    rig.Engine().RunFrames(5);
    EXPECT_EQ(rig.completed, 1);
    run.problems = rig.problems;
    run.loops = loops;
    return run;
}

// One block may go right, the other up or down. Neither may go left or diagonally, so such a move
// shows that the rules were ignored.
const std::string kTwoWays = LevelText(
    "#######\n"
    "#r....#\n"
    "#.....#\n"
    "#v....#\n"
    "#######\n",
    "r = { block = \"draggable\", allow = [\"right\"] }\n"
    "v = { block = \"draggable\", allow = [\"up\", \"down\"] }");

TEST(RandomPlay, FollowingTheRulesMovesBlocksOnlyTheirOwnWays) {
    const FuzzRun run = Fuzz(kTwoWays, 40, true);
    EXPECT_EQ(run.problems, std::vector<std::string>{});
    ASSERT_EQ(run.moves->starts.size(), 40u);
    int right = 0, vertical = 0;
    for (const MoveLog::Started& s : run.moves->starts) {
        // Exact comparison works because the allowed directions are whole unit steps.
        const engine::Vec3 m = s.movement;
        if (m.x == 1 && m.y == 0)
            ++right;
        else if (m.x == 0 && (m.y == 1 || m.y == -1))
            ++vertical;
        else
            ADD_FAILURE() << "moved by (" << m.x << ", " << m.y << ")";
    }
    EXPECT_GT(right, 0);
    EXPECT_GT(vertical, 0);
}

// The loaded level's turn manager is found once, not for every move played or weighed.
TEST(RandomPlay, TheTurnManagerIsFoundOnceALevelNotOnEveryMove) {
    TesterRig rig(kTwoWays);
    rig.Engine().GetRandom().Seed(7);
    rig.Fuzz().MoveCount = 40;
    rig.StartTest(rig.Fuzz().TestLevel(rig, rig.Level(), true, false));
    rig.Engine().RunFrames(1);  // the level starts; the tester lets it settle before it plays
    const engine::Scene& level = rig.Engine().CurrentScene();
    const std::uint64_t loads = rig.Engine().SceneLoads();
    // Read after the level has started, so lookups made while loading are left out.
    const std::uint64_t before = level.TypeLookups();
    EXPECT_TRUE(rig.RunToCompletion());
    // The scene reference is held across the whole run; its counter means something only if no
    // other scene was loaded meanwhile, so this is checked before the counter is used.
    ASSERT_EQ(rig.Engine().SceneLoads(), loads) << "all of it played in one scene";
    EXPECT_EQ(rig.problems, std::vector<std::string>{});
    // One lookup is allowed for all 40 moves.
    EXPECT_LE(level.TypeLookups(), before + 1);
}

TEST(RandomPlay, AllDirectionsUsesTheEightWays) {
    const FuzzRun run = Fuzz(kTwoWays, 60, false);
    EXPECT_EQ(run.problems, std::vector<std::string>{});
    bool left = false, diagonal = false;
    for (const MoveLog::Started& s : run.moves->starts) {
        // Left is forbidden to both blocks, so one such move is proof enough.
        left = left || (s.movement.x == -1 && s.movement.y == 0);
        diagonal = diagonal || (s.movement.x != 0 && s.movement.y != 0);
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(diagonal);
}

TEST(RandomPlay, ALevelSolvedMidRunStartsOverAndPlayGoesOn) {
    // Every move solves it.
    const FuzzRun run = Fuzz(
        LevelText("######\n#a..x#\n######\n",
                  "a = { block = \"draggable\", allow = [\"right\"] }\nx = { pad = \"target\" }"),
        5, true);
    EXPECT_EQ(run.problems, std::vector<std::string>{});
    EXPECT_EQ(run.moves->completions, 5);
    EXPECT_EQ(run.moves->levelStarts, 1 + 5) << "the first load, then one after each solution";
}

TEST(RandomPlay, AVortexLoopCostsAQuarterOfTheMovesAndStartsOver) {
    // Between the two vortices of a row, either way leads round for ever.
    const std::string level =
        LevelText("#######\n#A.a.B#\n#######\n",
                  "a = { block = \"draggable\", allow = [\"left\", \"right\"] }\n"
                  "A = { pad = \"vortex\", pair = \"B\" }\n"
                  "B = { pad = \"vortex\", pair = \"A\" }",
                  "\"FloorVortex\"");
    // 50 moves: indices 0, 13, 26 and 39 each loop (12 + 1 apiece).
    const FuzzRun run = Fuzz(level, 50, true);
    EXPECT_EQ(run.problems, std::vector<std::string>{});
    // A quarter of 50 is 12 in whole numbers, and the move itself makes 13. After index 39 the
    // next would be 52, past the end, which leaves four loops.
    EXPECT_EQ(run.loops, 4);
    EXPECT_EQ(run.moves->levelStarts, 1 + 4);
}

TEST(RandomPlay, AMoveThatNeverEndsIsTheProblem) {
    const FuzzRun run = Fuzz(
        LevelText("#####\n#a..#\n#####\n", "a = { block = \"draggable\", allow = [\"right\"] }"),
        10, true, [](TesterRig& rig) {
            // The empty callback, subscribed with false, holds the movement open, so the move
            // manager stays busy until the tester gives up.
            Block* block = rig.Engine().CurrentScene().FindObjectOfType<Block>();
            block->EveryMovementBeforeStarted.Subscribe(
                [](Block& moving) { moving.ThisMovementFinishedSubscribe([](Block&) {}, false); });
        });
    // Ten moves were asked for, yet one problem is expected: play ends at the move that hangs.
    // (1.5, 1.5) is the middle of square (1, 1).
    EXPECT_EQ(run.problems,
              std::vector<std::string>{
                  "Fuzz: problem with level 'test-level' followRules: True description: Failed on "
                  "move 0. Item Move Manager is busy after timeout. Started from (1.5, 1.5, 0.0) "
                  "moving with direction (1.0, 0.0, 0.0)"});
}

TEST(RandomPlay, ALevelWithoutDraggableBlocksEndsAtOnce) {
    const FuzzRun run = Fuzz(LevelText("#####\n#...#\n#####\n", ""), 50, false);
    EXPECT_EQ(run.problems, std::vector<std::string>{});
    EXPECT_TRUE(run.moves->starts.empty());
}

TEST(RandomPlay, BlocksOnTheLineBetweenPairedVorticesAreInTheLoop) {
    TesterRig rig(LevelText("#####\n#A..#\n#...#\n#a..#\n#...#\n#B..#\n#####\n",
                            "a = { block = \"draggable\" }\n"
                            "A = { pad = \"vortex\", pair = \"B\" }\n"
                            "B = { pad = \"vortex\", pair = \"A\" }",
                            "\"FloorVortex\""));
    // Loads the level without playing it, so the block stays where the test puts it.
    rig.StartTest(rig.Fuzz().LoadLevel(rig.Level()));
    rig.Engine().RunFrames(2);
    Block* block = rig.Engine().CurrentScene().FindObjectOfType<Block>();
    ASSERT_NE(block, nullptr);
    engine::Entity& entity = block->GetEntity();
    // The pads stand at (1.5, 5.5) and (1.5, 1.5); the block between them at (1.5, 3.5).
    struct Place {
        engine::Vec3 at;
        bool caught;
    };
    // In turn: between the pads, on a pad itself, one column beside the line, and on the line's
    // column but a square beyond the upper pad. The ends count as part of the line.
    for (const Place& p : {Place{{1.5f, 3.5f, 0}, true}, Place{{1.5f, 5.5f, 0}, true},
                           Place{{2.5f, 3.5f, 0}, false}, Place{{1.5f, 6.5f, 0}, false}}) {
        // The position is set directly and no frame runs before the check, so no movement is
        // involved.
        entity.SetPosition(p.at);
        EXPECT_EQ(rig.Fuzz().BlockIsInInfiniteLoop(*block), p.caught) << p.at.x << ", " << p.at.y;
    }
}

}  // namespace
}  // namespace glissade::testing
