// The solver on small boards whose shortest solutions are known by hand.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/BoardModelBuilder.h"
#include "core/model/Solver.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

constexpr const char* kLegend =
    "a = { block = \"draggable\" }\n"
    "b = { block = \"draggable\" }\n"
    "c = { block = \"draggable\" }\n"
    "r = { block = \"draggable\", allow = [\"right\"] }\n"
    "P = { block = \"draggable\", painter = true }\n"
    "d = { block = \"draggable\", allow = [\"down\"] }\n"
    "L = { block = \"bot\", heading = 0, turn = 90 }\n"
    "x = { pad = \"target\" }\n"
    "s = { pad = \"stop\" }\n"
    "V = { pad = \"vortex\", pair = \"W\" }\n"
    "W = { pad = \"vortex\", pair = \"V\" }\n";

constexpr const char* kGadgets = "\"FloorStop\", \"FloorVortex\", \"BlockBot\", \"BlockPainter\"";

BoardModel ModelOf(const char* map) {
    return BuildBoardModel(ParseLevel(LevelText(map, UsedLegend(map, kLegend), kGadgets),
                                      "test.toml", 6, LevelUse::RuleBoard));
}

struct SolveCase {
    const char* what;
    const char* map;
    int par;  // -1: no solution
    std::size_t reachable;
    std::size_t deadEnds;
    std::size_t optimalFirstMoves;
};

const std::vector<SolveCase>& Cases() {
    static const std::vector<SolveCase> cases = {
        {"one flick into the target", "######\n#a..x#\n######\n", 1, 0, 0, 1},
        {"a corner target: right then down or down then right",
         "######\n#a...#\n#....#\n#...x#\n######\n", 2, 4, 0, 2},
        {"a target in open floor needs a block to stop against",
         "#######\n#a....#\n#.....#\n#..x..#\n#b....#\n#######\n", -1, 0, 0, 0},
        {"a block that only goes right never reaches a target below",
         "#####\n#r..#\n#..x#\n#####\n", -1, 2, 2, 0},
    };
    return cases;
}

TEST(Solver, FindsTheShortestSolutionOrSaysThereIsNone) {
    for (const SolveCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        const BoardModel model = ModelOf(c.map);
        const model::Solution solution = model::Solve(model.layout, model.board);
        EXPECT_FALSE(solution.exhausted);
        if (c.par < 0) {
            EXPECT_FALSE(solution.solved);
            EXPECT_TRUE(solution.moves.empty());
        } else {
            ASSERT_TRUE(solution.solved);
            EXPECT_EQ(static_cast<int>(solution.moves.size()), c.par);
            // The moves, played on the model, complete the level at the last one.
            model::Board board = model.board;
            for (std::size_t i = 0; i < solution.moves.size(); ++i) {
                EXPECT_FALSE(board.IsComplete());
                EXPECT_TRUE(model::Apply(model.layout, board, solution.moves[i]).Played());
            }
            EXPECT_TRUE(board.IsComplete());
        }
        const model::LevelStats stats = model::Analyse(model.layout, model.board);
        EXPECT_FALSE(stats.exhausted);
        EXPECT_EQ(stats.solvable, c.par >= 0);
        if (c.par >= 0) {
            EXPECT_EQ(stats.par, c.par);
        }
        if (c.reachable > 0) {
            EXPECT_EQ(stats.reachableStates, c.reachable);
            EXPECT_EQ(stats.deadEndStates, c.deadEnds);
        }
        if (c.par < 0) {
            EXPECT_EQ(stats.deadEndStates, stats.reachableStates);
        }
        EXPECT_EQ(stats.optimalFirstMoves.size(), c.optimalFirstMoves);
    }
}

// The bound on positions stops a search that would otherwise find its answer, and says so;
// one Solver, reused from a big search to small ones and back, answers as fresh ones do.
TEST(Solver, StopsAtItsBoundAndKeepsNothingFromOneSearchToTheNext) {
    const BoardModel corner = ModelOf("######\n#a...#\n#....#\n#...x#\n######\n");
    const model::Solution stopped = model::Solve(corner.layout, corner.board, {.maxStates = 3});
    EXPECT_FALSE(stopped.solved);
    EXPECT_TRUE(stopped.exhausted);
    EXPECT_TRUE(stopped.moves.empty());
    EXPECT_EQ(stopped.statesExplored, 3u);
    const model::LevelStats partial = model::Analyse(corner.layout, corner.board, {.maxStates = 3});
    EXPECT_TRUE(partial.exhausted);
    EXPECT_FALSE(partial.solvable);
    // Room for exactly the four positions there are: the full pass completes.
    EXPECT_FALSE(model::Analyse(corner.layout, corner.board, {.maxStates = 4}).exhausted);

    // Thousands of positions, and no solution among them: three free blocks on an open
    // floor with no target.
    const BoardModel open =
        ModelOf("##########\n#a......b#\n#........#\n#........#\n#c.......#\n##########\n");
    model::Solver solver;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const model::Solution big = solver.Solve(open.layout, open.board);
        const model::Solution fresh = model::Solve(open.layout, open.board);
        EXPECT_FALSE(big.solved);
        EXPECT_FALSE(big.exhausted);
        EXPECT_GT(big.statesExplored, 10000u);
        EXPECT_EQ(big.statesExplored, fresh.statesExplored);
        const model::Solution small = solver.Solve(corner.layout, corner.board);
        ASSERT_TRUE(small.solved);
        EXPECT_EQ(small.moves.size(), 2u);
        EXPECT_EQ(small.statesExplored, model::Solve(corner.layout, corner.board).statesExplored);
        const model::LevelStats stats = solver.Analyse(corner.layout, corner.board);
        EXPECT_EQ(stats.reachableStates, 4u);
        EXPECT_EQ(stats.completeStates, 1u);
    }
}

// The search staggers its lookups over several positions at once; it must still meet the
// same positions, in the same order, as the plainest breadth-first search, and stop at the
// same first solution. Boards with painters (trails are part of a position), bots and
// vortices, and one too open to finish within the bound; one solver for them all, the
// painters first, so that nothing of one search's positions leaks into the next.
TEST(Solver, MeetsThePositionsAPlainBreadthFirstSearchMeets) {
    struct Hash {
        std::size_t operator()(const model::Board& b) const { return model::PositionHash(b); }
    };
    struct Same {
        bool operator()(const model::Board& a, const model::Board& b) const {
            return model::SamePosition(a, b);
        }
    };
    struct Plain {
        std::size_t met = 0;
        int par = -1;
        bool bounded = false;
    };
    const auto plain = [](const BoardModel& model, std::size_t bound) {
        std::unordered_map<model::Board, int, Hash, Same> depth{{model.board, 0}};
        std::deque<model::Board> queue{model.board};
        Plain result;
        while (!queue.empty() && result.par < 0 && !result.bounded) {
            const model::Board board = queue.front();
            queue.pop_front();
            model::MoveList moves;
            const int n = model::LegalMoves(board, moves);
            for (int m = 0; m < n && result.par < 0; ++m) {
                model::MoveOutcome outcome;
                const model::Board next =
                    model::Next(model.layout, board, moves[static_cast<std::size_t>(m)], &outcome);
                if (!outcome.Played() || depth.contains(next))
                    continue;
                if (depth.size() >= bound) {
                    result.bounded = true;
                    break;
                }
                depth.emplace(next, depth.at(board) + 1);
                queue.push_back(next);
                if (next.IsComplete())
                    result.par = depth.at(next);
            }
        }
        result.met = depth.size();
        return result;
    };
    const struct {
        const char* what;
        const char* map;
        std::size_t bound;
        int par;  // the plain search's, -1 for none: shows each board does what it says
    } cases[] = {
        {"two painters, no target, cut off by the bound",
         "#########\n#P.....b#\n#...s...#\n#.......#\n#a.....P#\n#########\n", 5000, -1},
        {"a target in open floor, reached by stacking blocks",
         "#########\n#a.....b#\n#.......#\n#...x...#\n#.......#\n#c......#\n#########\n", 100000,
         14},
        {"a bot and a vortex pair, every position met",
         "#########\n#a..V...#\n#.L.....#\n#...s...#\n#.......#\n#W...b..#\n#########\n", 100000,
         -1},
    };
    model::Solver solver;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BoardModel model = ModelOf(c.map);
        const Plain expected = plain(model, c.bound);
        ASSERT_EQ(expected.par, c.par);
        ASSERT_GT(expected.met, 1000u);
        const model::Solution solution =
            solver.Solve(model.layout, model.board, {.maxStates = c.bound});
        EXPECT_EQ(solution.exhausted, expected.bounded);
        EXPECT_EQ(solution.statesExplored, expected.met);
        EXPECT_EQ(solution.solved, expected.par >= 0);
        if (expected.par >= 0) {
            EXPECT_EQ(static_cast<int>(solution.moves.size()), expected.par);
        }
    }
}

}  // namespace
}  // namespace glissade::testing
