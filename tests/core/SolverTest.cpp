// The solver on small boards whose shortest solutions are known by hand.

#include <gtest/gtest.h>

#include <algorithm>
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

// The search staggers its lookups, and a long queue is expanded and looked up on several
// threads at once; it must still meet the same positions, in the same order, as the plainest
// breadth-first search, stop at the same first solution, and measure a level the same. Boards
// with painters (trails are part of a position), bots and vortices, boards whose positions
// fit one word (blocks, rotation pads, a count and a wired switch), and one too open to
// finish within the bound; one solver for them all, the painters first, so that nothing of
// one search's positions leaks into the next.
TEST(Solver, MeetsAndMeasuresThePositionsAPlainBreadthFirstSearchDoes) {
    struct Hash {
        std::size_t operator()(const model::Board& b) const { return model::PositionHash(b); }
    };
    struct Same {
        bool operator()(const model::Board& a, const model::Board& b) const {
            return model::SamePosition(a, b);
        }
    };
    // Every position within the bound, in the order met, and the moves between them.
    struct Plain {
        std::size_t met = 0;  // until the first solution, or the bound
        int par = -1;
        bool bounded = false;
        bool all = false;  // every position was met within the bound: the figures below hold
        std::size_t reachable = 0;
        std::size_t complete = 0;
        std::size_t deadEnds = 0;
        std::size_t optimalFirstMoves = 0;
    };
    const auto plain = [](const BoardModel& model, std::size_t bound) {
        std::unordered_map<model::Board, std::uint32_t, Hash, Same> index{{model.board, 0}};
        std::vector<model::Board> boards{model.board};
        std::vector<std::vector<std::uint32_t>> edges;
        std::vector<int> depth{0};
        Plain result;
        for (std::size_t at = 0; at < boards.size() && !result.bounded; ++at) {
            const model::Board board = boards[at];
            edges.emplace_back();
            model::MoveList moves;
            const int n = model::LegalMoves(board, moves);
            for (int m = 0; m < n; ++m) {
                model::MoveOutcome outcome;
                const model::Board next =
                    model::Next(model.layout, board, moves[static_cast<std::size_t>(m)], &outcome);
                if (!outcome.Played())
                    continue;
                const auto found = index.find(next);
                if (found != index.end()) {
                    edges[at].push_back(found->second);
                    continue;
                }
                if (boards.size() >= bound) {
                    result.bounded = true;
                    break;
                }
                edges[at].push_back(static_cast<std::uint32_t>(boards.size()));
                index.emplace(next, static_cast<std::uint32_t>(boards.size()));
                boards.push_back(next);
                depth.push_back(depth[at] + 1);
                if (next.IsComplete() && result.par < 0) {
                    result.par = depth.back();
                    result.met = boards.size();
                }
            }
        }
        if (result.par < 0)
            result.met = boards.size();
        result.all = !result.bounded;
        if (!result.all)
            return result;
        result.reachable = boards.size();
        // Moves to completion, backwards from the complete positions.
        std::vector<std::vector<std::uint32_t>> back(boards.size());
        for (std::size_t from = 0; from < edges.size(); ++from) {
            for (std::uint32_t to : edges[from])
                back[to].push_back(static_cast<std::uint32_t>(from));
        }
        std::vector<int> toGo(boards.size(), -1);
        std::deque<std::uint32_t> queue;
        for (std::size_t i = 0; i < boards.size(); ++i) {
            if (boards[i].IsComplete()) {
                toGo[i] = 0;
                queue.push_back(static_cast<std::uint32_t>(i));
            }
        }
        result.complete = queue.size();
        for (; !queue.empty(); queue.pop_front()) {
            for (std::uint32_t from : back[queue.front()]) {
                if (toGo[from] < 0) {
                    toGo[from] = toGo[queue.front()] + 1;
                    queue.push_back(from);
                }
            }
        }
        result.deadEnds = static_cast<std::size_t>(std::count(toGo.begin(), toGo.end(), -1));
        for (std::uint32_t to : edges[0])
            result.optimalFirstMoves += toGo[0] > 0 && toGo[to] + 1 == toGo[0] ? 1 : 0;
        return result;
    };
    // Three blocks, one of them with two moves left and one that never goes left, a
    // rotation pad wired to a switch, a stop pad and a target.
    const std::string wired =
        "guid = \"0b6f1c1e-2d7a-4f0e-9a44-6a1d5c3e7b21\"\nname = \"wired\"\ntitle = \"Wired\"\n"
        "scheme = 0\n"
        "gadgets = [\"FloorStop\", \"FloorRotateNonStopping\", \"BlockLimited\", "
        "\"FloorSwitch\"]\n"
        "map = \"\"\"\n########\n#a..S.b#\n#..n...#\n#.s..#.#\n#c..#x.#\n########\n\"\"\"\n"
        "circuit = \"\"\"\n########\n#......#\n#..+...#\n#......#\n#......#\n########\n\"\"\"\n"
        "[legend]\n"
        "a = { block = \"draggable\" }\nb = { block = \"draggable\", count = 2 }\n"
        "c = { block = \"draggable\", allow = [\"up\", \"right\", \"down\"] }\n"
        "n = { pad = \"rotate\", rotate = 90 }\ns = { pad = \"stop\" }\nS = { pad = \"switch\" }\n"
        "x = { pad = \"target\" }\n";
    const struct {
        const char* what;
        BoardModel model;
        std::size_t bound;
        int par;  // the plain search's, -1 for none: shows each board does what it says
    } cases[] = {
        {"two painters, no target, cut off by the bound",
         ModelOf("#########\n#P.....b#\n#...s...#\n#.......#\n#a.....P#\n#########\n"), 5000, -1},
        {"a target in open floor, reached by stacking blocks",
         ModelOf("#########\n#a.....b#\n#.......#\n#...x...#\n#.......#\n#c......#\n#########\n"),
         100000, 14},
        {"a bot and a vortex pair, every position met",
         ModelOf("#########\n#a..V...#\n#.L.....#\n#...s...#\n#.......#\n#W...b..#\n#########\n"),
         100000, -1},
        {"rotation, a count and a wired switch, every position met",
         BuildBoardModel(ParseLevel(wired, "wired.toml", 6, LevelUse::RuleBoard)), 100000, 2},
    };
    model::Solver solver;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Plain expected = plain(c.model, c.bound);
        ASSERT_EQ(expected.par, c.par);
        ASSERT_GT(std::max(expected.met, expected.reachable), 1000u);
        const model::Solution solution =
            solver.Solve(c.model.layout, c.model.board, {.maxStates = c.bound});
        EXPECT_EQ(solution.exhausted, expected.bounded && expected.par < 0);
        EXPECT_EQ(solution.statesExplored, expected.met);
        EXPECT_EQ(solution.solved, expected.par >= 0);
        if (expected.par >= 0) {
            EXPECT_EQ(static_cast<int>(solution.moves.size()), expected.par);
        }
        const model::LevelStats stats =
            solver.Analyse(c.model.layout, c.model.board, {.maxStates = c.bound});
        EXPECT_EQ(stats.exhausted, !expected.all);
        if (expected.all) {
            EXPECT_EQ(stats.reachableStates, expected.reachable);
            EXPECT_EQ(stats.solvable, expected.par >= 0);
            EXPECT_EQ(stats.par, std::max(expected.par, 0));
            EXPECT_EQ(stats.completeStates, expected.complete);
            EXPECT_EQ(stats.deadEndStates, expected.deadEnds);
            EXPECT_EQ(stats.optimalFirstMoves.size(), expected.optimalFirstMoves);
        }
    }
}

}  // namespace
}  // namespace glissade::testing
