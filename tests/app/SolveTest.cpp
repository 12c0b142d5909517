// The solver against the physics: every shipped level's par is what the solver finds, and
// the solution it finds completes the level when played in a real level scene. Small boards
// pin down the searches that need a bot's move or a chain of vortices, and the solve
// command's output, exit codes and recordings.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/LevelLoading.h"
#include "app/SolutionPlayback.h"
#include "content/BoardModelBuilder.h"
#include "content/Catalogue.h"
#include "core/model/Solver.h"
#include "engine/core/Log.h"
#include "progress/GameSession.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/RunGlissade.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

int SchemeCount() {
    return static_cast<int>(ShippedAssets().colorSchemeManager->colorSchemes.size());
}

// Solves the level, checks the solution's length, and plays it through the physics.
void SolveAndPlay(const LevelData& level, int par) {
    const BoardModel model = BuildBoardModel(level);
    const model::Solution solution = model::Solve(model.layout, model.board);
    ASSERT_TRUE(solution.solved);
    EXPECT_EQ(static_cast<int>(solution.moves.size()), par);

    const model::LevelStats stats = model::Analyse(model.layout, model.board);
    EXPECT_TRUE(stats.solvable);
    EXPECT_EQ(stats.par, par);
    ASSERT_FALSE(solution.moves.empty());
    const model::Move first = solution.moves.front();
    EXPECT_TRUE(std::any_of(stats.optimalFirstMoves.begin(), stats.optimalFirstMoves.end(),
                            [&](const model::Move& m) {
                                return m.block == first.block && m.direction == first.direction;
                            }))
        << "the solution's first move is not among the optimal first moves";

    engine::log::SetMinimumLevel(engine::log::Level::Warning);
    TempFolder folder;
    GameSession session(folder.Path(), 1);
    const Playback playback = PlaySolution(session, ShippedAssets(), level, model, solution.moves);
    EXPECT_EQ(playback.movesPlayed, par);
    EXPECT_FALSE(playback.disagreement) << *playback.disagreement;
    EXPECT_FALSE(playback.fault) << *playback.fault;
    EXPECT_TRUE(playback.complete);
}

TEST(Solve, EveryCatalogueLevelHasTheSolversParAndItsSolutionCompletesInThePhysics) {
    const LevelManager catalogue = LoadCatalogue(ShippedAssets().contentFolder, SchemeCount());
    ASSERT_GE(catalogue.levels.size(), 16u);
    for (const SceneReference& reference : catalogue.levels) {
        SCOPED_TRACE(reference.levelName);
        const LevelData level = LoadNamedLevel(ShippedAssets(), reference.levelName);
        ASSERT_GT(level.par, 0) << "the level file gives no par; 'glissade solve "
                                << reference.levelName << "' finds it";
        SolveAndPlay(level, level.par);
    }
}

TEST(Solve, FindsSolutionsThatNeedABotOrAChainOfVortices) {
    struct Case {
        const char* what;
        const char* map;
        int par;
    };
    const Case cases[] = {
        // The target lies in the bot's room: any move of the block that goes somewhere
        // sends the bot onto it.
        {"a bot's move", "#######\n#a....#\n#######\n#L...x#\n#######\n", 1},
        // The block, flicked up, stops the bot above the target; the next move that goes
        // somewhere turns the bot down onto it.
        {"a bot turned by a block",
         "########\n#L.....#\n###..###\n###xd###\n########\n#b.....#\n########\n", 2},
        // Right into V, on out of W into Y, on out of Z onto the target against the wall.
        {"a chain of two vortex pairs",
         "#########\n#a..V####\n#########\n#W..Y####\n#########\n#Z....x##\n#########\n", 1},
    };
    const std::string legend =
        "a = { block = \"draggable\" }\n"
        "b = { block = \"draggable\" }\n"
        "d = { block = \"draggable\", allow = [\"up\"] }\n"
        "L = { block = \"bot\", heading = 0, turn = -90 }\n"
        "x = { pad = \"target\" }\n"
        "V = { pad = \"vortex\", pair = \"W\" }\n"
        "W = { pad = \"vortex\", pair = \"V\" }\n"
        "Y = { pad = \"vortex\", pair = \"Z\" }\n"
        "Z = { pad = \"vortex\", pair = \"Y\" }\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelData level =
            ParseLevel(LevelText(c.map, UsedLegend(c.map, legend), "\"BlockBot\", \"FloorVortex\""),
                       "test.toml", SchemeCount());
        SolveAndPlay(level, c.par);
    }
}

}  // namespace
}  // namespace glissade::testing
