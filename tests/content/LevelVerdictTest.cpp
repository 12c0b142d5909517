/*
 * Tests for what the editor says about a board: its faults, the gadgets it uses, and the verdict
 * of a search for its solution. Draft turns a drawing into a LevelData, which goes either to
 * CheckBoard for faults or through BuildBoardModel into a VerdictSearch. That search is driven by
 * calling Step until it returns true, and only then is its verdict read. LiveVerdict joins both
 * halves: Submit checks a board and, if it has no faults, begins a search that Update or Finish
 * carries on. The solver's full analysis is the yardstick for the search's numbers.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "content/BoardModelBuilder.h"
#include "content/Catalogue.h"
#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "content/LevelVerdict.h"
#include "content/LiveVerdict.h"
#include "core/model/Solver.h"
#include "tests/support/TwelveSquareBoard.h"

namespace glissade::testing {
namespace {

// A board as the editor holds it, drawn: '#' wall, '.' floor, ' ' outside; 'a' a block,
// 'n' a block with no direction, 'b' a bot heading right, 'x' a target, 's' a stop pad,
// 'S' a switch, 'Q' a quintor, 'V' and 'W' a pair of vortices, 'U' a vortex alone. '+' in
// `circuit` wires a square.
LevelData Draft(const std::vector<std::string>& map, const std::vector<std::string>& circuit = {}) {
    LevelData board;
    board.height = static_cast<int>(map.size());
    // The longest row sets the width. Squares missing from a shorter row are in neither the wall
    // list nor the floor list, just like a drawn ' '.
    for (const std::string& row : map)
        board.width = std::max(board.width, static_cast<int>(row.size()));
    // Keeps one square for each pad letter, the last one met, so a drawing can hold one V and W
    // pair.
    std::map<char, Square> pairs;
    for (int r = 0; r < board.height; ++r) {
        for (int c = 0; c < static_cast<int>(map[static_cast<std::size_t>(r)].size()); ++c) {
            const char ch = map[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            const Square s{c, r};
            if (ch == ' ')
                continue;
            if (ch == '#') {
                board.walls.push_back(s);
                continue;
            }
            // Every square that is neither outside nor wall is floor, also under a block or pad;
            // an unknown letter is plain floor.
            board.floor.push_back(s);
            LevelBlockEntry block;
            block.square = s;
            LevelPadEntry pad;
            pad.square = s;
            switch (ch) {
                case 'n':
                    // Takes away all four directions, then falls through so that the block is
                    // added just as an 'a' is.
                    block.allow = {false, false, false, false};
                    [[fallthrough]];
                case 'a':
                    board.blocks.push_back(block);
                    break;
                case 'b':
                    block.kind = BlockKind::Bot;
                    board.blocks.push_back(block);
                    break;
                case 'x':
                case 's':
                case 'S':
                case 'Q':
                case 'V':
                case 'W':
                case 'U':
                    pad.kind = ch == 'x'   ? PadKind::Target
                               : ch == 's' ? PadKind::Stop
                               : ch == 'S' ? PadKind::Switch
                               : ch == 'Q' ? PadKind::Quintor
                                           : PadKind::Vortex;
                    // Stands for no partner. V and W get theirs once the map is read; a lone 'U'
                    // keeps this value, which CheckBoard reports.
                    pad.pair = {-1, -1};
                    pairs[ch] = s;
                    board.pads.push_back(pad);
                    break;
                default:
                    break;
            }
        }
    }
    // Partners are joined after the whole map is read, because the first of a pair is met before
    // the square of the second is known. With V at (2, 1) and W at (5, 1), each gets the other's
    // square.
    for (LevelPadEntry& pad : board.pads) {
        if (pad.square == pairs['V'] && pairs.contains('W'))
            pad.pair = pairs['W'];
        else if (pad.square == pairs['W'] && pairs.contains('V'))
            pad.pair = pairs['V'];
    }
    // Circuit rows use the map's coordinates, and an empty row wires nothing: "#..+++" as the
    // second row wires columns 3 to 5 of row 1.
    for (int r = 0; r < static_cast<int>(circuit.size()); ++r) {
        for (int c = 0; c < static_cast<int>(circuit[static_cast<std::size_t>(r)].size()); ++c) {
            if (circuit[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '+')
                board.circuit.push_back({c, r});
        }
    }
    // Depends on whether rows were given, not on whether one of them holds a '+'.
    board.hasCircuit = !circuit.empty();
    return board;
}

// One fault that CheckBoard should report; `square` is empty for a fault of the board as a whole.
struct Expected {
    BoardFault::Severity severity;
    std::optional<Square> square;
    std::string text;  // how the fault's text starts
};

::testing::AssertionResult Faults(const LevelData& board, const std::vector<Expected>& expected) {
    // Faults are compared one by one in the order CheckBoard gives them, so a test has to list
    // them in that order.
    const std::vector<BoardFault> faults = CheckBoard(board);
    std::string got;
    // The full list is put together first, so that either failure below can show everything that
    // was found.
    for (const BoardFault& f : faults)
        got += fmt::format("\n  {} {} {}", f.IsError() ? "error" : "warning",
                           f.square ? fmt::format("({}, {})", f.square->column, f.square->row)
                                    : std::string("board"),
                           f.text);
    // Catches missing and surplus faults alike, and keeps expected[i] within range in the loop
    // below.
    if (faults.size() != expected.size())
        return ::testing::AssertionFailure() << "faults:" << got;
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const BoardFault& f = faults[i];
        const Expected& e = expected[i];
        // Only the start of the text has to match, which leaves the advice after it free to
        // change.
        if (f.severity != e.severity || f.square != e.square || !f.text.starts_with(e.text))
            return ::testing::AssertionFailure() << "fault " << i << " differs; faults:" << got;
    }
    return ::testing::AssertionSuccess();
}

constexpr auto kError = BoardFault::Severity::Error;
constexpr auto kWarning = BoardFault::Severity::Warning;

// Every fault is told, each on its square, not just the first the loader would stop at.
TEST(LevelVerdict, FaultsAreCollectedOnTheirSquares) {
    EXPECT_TRUE(Faults(Draft({"#####", "#a.x#", "#####"}), {}));
    EXPECT_TRUE(Faults(Draft({"#####", "#a..#", "#####"}),
                       {{kError, std::nullopt, "the board has no target"}}));
    // The outside square at (4, 2) touches the floor at (3, 1) only by its corner, and that is
    // enough to count as open.
    EXPECT_TRUE(Faults(Draft({"#####", "#a.x#", "#### "}),
                       {{kError, Square{3, 1}, "this floor square is open to the outside"}}));
    // A bot does not count as the player's block, so 'b' leaves the first fault standing. The
    // fault without a square comes before the one on a square.
    EXPECT_TRUE(Faults(Draft({"######", "#U.xb#", "######"}),
                       {{kError, std::nullopt, "the board has no block for the player"},
                        {kError, Square{1, 1}, "this vortex has no partner"}}));
    // Only a warning, as the other block can still be flicked.
    EXPECT_TRUE(Faults(Draft({"######", "#n.xa#", "######"}),
                       {{kWarning, Square{1, 1}, "this block can never be flicked"}}));
    EXPECT_TRUE(Faults(Draft({"######", "#a.xx#", "######"}),
                       {{kWarning, std::nullopt, "2 targets but only 1 block"}}));
    // The empty first and last rows give the circuit as many rows as the map. The wires begin at
    // column 3, just past the switch at column 2.
    EXPECT_TRUE(Faults(Draft({"#######", "#aS.x.#", "#######"}, {"", "#..+++", ""}),
                       {{kWarning, Square{2, 1}, "this switch is on no wire"}}));
    EXPECT_TRUE(Faults(Draft({"#######", "#a.x..#", "#######"}, {"", "#..+", ""}),
                       {{kWarning, std::nullopt, "the board has a circuit but no switch"}}));
    // A block sliding left into V comes out of W still going left, into V again.
    EXPECT_TRUE(Faults(Draft({"########", "#.V..W.#", "#a...x.#", "########"}),
                       {{kWarning, Square{2, 1}, "a block that slides left into this vortex"}}));
    // What only the loader looks at is told too, on its square: here the final curtain,
    // which cannot push the block above the wall into a zapper.
    EXPECT_TRUE(Faults(Draft({"#####", "#aQ.#", "#.#.#", "#####"}),
                       {{kError, Square{1, 1}, "a block here would not reach a zapper"}}));
}

TEST(LevelVerdict, GadgetsUsedFollowTheBoard) {
    const LevelData board = TwelveSquareBoard();
    // The whole vector is compared, so the order of the gadgets counts as well as which ones are
    // found.
    EXPECT_EQ(GadgetsUsed(board),
              (std::vector<PuzzleGadget>{PuzzleGadget::BlockZapper, PuzzleGadget::FloorStop,
                                         PuzzleGadget::FloorRotateNonStopping,
                                         PuzzleGadget::FloorVortex}));
}

// The unnamed namespace keeps this apart from the function of the same name in LevelTextTest.cpp.
std::vector<LevelData> ShippedLevels() {
    std::vector<LevelData> levels;
    for (const SceneReference& ref : LoadCatalogue(DefaultContentFolder(), 6).levels)
        levels.push_back(
            LoadLevelFile(DefaultContentFolder() / "levels" / (ref.levelName + ".toml"), 6));
    return levels;
}

// The search finds what the solver's full analysis finds, for every shipped level, however
// it is sliced.
TEST(LevelVerdict, TheSearchAgreesWithTheSolver) {
    const std::vector<LevelData> levels = ShippedLevels();
    ASSERT_GT(levels.size(), 100u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelData& level = levels[i];
        SCOPED_TRACE(level.reference.levelName);
        // The analysis and the search start from this one model, so a difference between them
        // cannot come from how the board was built.
        const BoardModel model = BuildBoardModel(level);
        const model::LevelStats stats = model::Analyse(model.layout, model.board);
        VerdictSearch search(model);
        // The slice size goes round with the index: level 0 is searched in steps of 1, level 1 in
        // steps of 97, level 2 in steps of 1,000,000, and so on. The results must not depend on
        // it.
        const std::size_t slice = i % 3 == 0 ? 1 : i % 3 == 1 ? 97 : 1'000'000;
        while (!search.Step(slice)) {
        }
        const SearchVerdict verdict = search.Verdict();
        // Stops here if the level is not solved, since the par and the solution below would mean
        // nothing.
        ASSERT_EQ(verdict.state, SearchVerdict::State::Solved);
        EXPECT_EQ(verdict.par, stats.par);
        // The par stored with the level has to agree too, not just the two calculations.
        EXPECT_EQ(verdict.par, level.par);
        EXPECT_EQ(verdict.positions, stats.reachableStates);
        EXPECT_EQ(verdict.deadEnds, stats.deadEndStates);
        // The counts above can equal the full analysis only if the search reached every position
        // before its limit.
        EXPECT_TRUE(verdict.complete);
        // The solution it gives solves the level on the model.
        model::Board board = model.board;
        // The moves are played in order on a copy of the starting board. Each one must really be
        // played, so a move that does nothing fails at once.
        for (const model::Move& move : verdict.solution)
            ASSERT_TRUE(model::Apply(model.layout, board, move).Played());
        EXPECT_TRUE(board.IsComplete());
    }
}

TEST(LevelVerdict, TheVerdictReadsAsTheEditorShowsIt) {
    // Filled in by hand, so this part tests the wording alone and runs no search.
    SearchVerdict solved;
    solved.state = SearchVerdict::State::Solved;
    solved.par = 7;
    solved.positions = 1240;
    solved.deadEnds = 769;
    solved.complete = true;
    solved.limit = 300000;
    // 769 of 1,240 is 62.02%, shown as 62%. The limit is not mentioned, because the search was
    // complete.
    EXPECT_EQ(solved.Text(), "Par 7 - 1,240 positions, 62% dead ends");
    solved.complete = false;
    // An incomplete search names its limit in place of the 1,240 positions, and leaves out the
    // share of dead ends.
    EXPECT_EQ(solved.Text(), "Par 7 - over 300,000 positions");

    const auto verdictOf = [](const LevelData& board, std::size_t limit) {
        VerdictSearch search(BuildBoardModel(board), limit);
        while (!search.Step(10)) {
        }
        return search.Verdict().Text();
    };
    // The block is walled in on every side, so the search runs out of positions well within its
    // limit, and that proves there is no solution.
    EXPECT_EQ(verdictOf(Draft({"#####", "#a#x#", "#####"}), 1000), "No solution");
    // One flick to the right takes the block from (1, 1) to the target at (3, 1): the start and
    // the end are the two positions.
    EXPECT_EQ(verdictOf(Draft({"#####", "#a.x#", "#####"}), 1000),
              "Par 1 - 2 positions, 0% dead ends");
    // Five positions are used up before a solution is found, so the text claims neither a par nor
    // that there is none.
    EXPECT_EQ(verdictOf(TwelveSquareBoard(), 5), "Not proven within 5 positions");
}

// The latest board is the one whose verdict shows; a search of an older one never does.
TEST(LevelVerdict, ANewerBoardDropsTheSearchOfAnOlderOne) {
    for (const LiveVerdict::Mode mode : {LiveVerdict::Mode::Thread, LiveVerdict::Mode::Slices}) {
        SCOPED_TRACE(mode == LiveVerdict::Mode::Thread ? "thread" : "slices");
        LiveVerdict live(mode, VerdictSearch::kMostPositions);
        live.Submit(TwelveSquareBoard());
        // Submitted while the first board may still be searching. The returned revision is what
        // ties the current verdict to this board.
        const std::uint64_t latest = live.Submit(Draft({"#####", "#a.x#", "#####"}));
        live.Finish();
        EXPECT_EQ(live.Current().revision, latest);
        EXPECT_EQ(live.Current().Line(), "Par 1 - 2 positions, 0% dead ends");

        // A board with faults is not searched; its line says what to mend.
        live.Submit(Draft({"#####", "#a..#", "#####"}));
        // Faults are known as soon as Submit returns, so this part needs no Finish or Update.
        EXPECT_FALSE(live.Searching());
        EXPECT_EQ(live.Current().Line(),
                  "The board has no target, so it can never be solved: "
                  "place one");
        // No target, no block for the player and a vortex without a partner: several faults are
        // counted, where a single one is spelled out.
        live.Submit(Draft({"######", "#U..b#", "######"}));
        EXPECT_EQ(live.Current().Line(), "3 faults to mend");
    }
}

// Without threads, each frame's Update searches a slice of a few milliseconds, and the
// verdict arrives some frames later.
TEST(LevelVerdict, APageWithoutThreadsSearchesASliceAFrame) {
    LiveVerdict live(LiveVerdict::Mode::Slices, VerdictSearch::kMostPositions);
    live.Submit(OpenTwelveSquareBoard());
    int frames = 0;
    std::size_t before = 0;
    while (live.Searching()) {
        live.Update();
        ++frames;
        // The running verdict can be read between frames, and its count of positions must never
        // fall.
        ASSERT_GE(live.Current().search->positions, before);
        before = live.Current().search->positions;
    }
    // A lower bound only, since the number of frames depends on how much the machine searches in
    // one slice.
    EXPECT_GT(frames, 2);
    const SearchVerdict& verdict = *live.Current().search;
    EXPECT_EQ(verdict.state, SearchVerdict::State::Solved);
    // The solution turned up before the limit but the search did not reach every position, so
    // there is a par and no complete count.
    EXPECT_FALSE(verdict.complete);
    EXPECT_EQ(verdict.positions, VerdictSearch::kMostPositions);
    EXPECT_EQ(verdict.par, 4);
    EXPECT_EQ(verdict.Text(), "Par 4 - over 300,000 positions");
    std::cout << "open 12 x 12 board: " << verdict.Text() << " in " << frames << " frames\n";

    // The same object takes a new board after a search that hit its limit. Its counts must match
    // the full analysis, with nothing carried over from the open board.
    live.Submit(TwelveSquareBoard());
    live.Finish();
    const BoardModel model = BuildBoardModel(TwelveSquareBoard());
    const model::LevelStats stats = model::Analyse(model.layout, model.board);
    EXPECT_EQ(live.Current().search->positions, stats.reachableStates);
    EXPECT_EQ(live.Current().search->deadEnds, stats.deadEndStates);
}

}  // namespace
}  // namespace glissade::testing
