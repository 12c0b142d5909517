// The editor's verdict: the checks of a board and the search for its par, dead ends and
// all, for a board of the largest size the editor makes (12 x 12 squares with four blocks
// and six gadgets), as one search on a desktop and as a page without threads runs it, a
// slice a frame.

#include <benchmark/benchmark.h>

#include "content/BoardModelBuilder.h"
#include "content/LevelVerdict.h"
#include "content/LiveVerdict.h"
#include "tests/support/TwelveSquareBoard.h"

namespace {

using namespace glissade;

void Verdict(benchmark::State& state, const LevelData& board) {
    SearchVerdict verdict;
    for (auto _ : state) {
        const std::vector<BoardFault> faults = CheckBoard(board);
        benchmark::DoNotOptimize(faults.data());
        VerdictSearch search(BuildBoardModel(board), VerdictSearch::kMostPositions);
        while (!search.Step(4096)) {
        }
        verdict = search.Verdict();
    }
    state.counters["positions"] = static_cast<double>(verdict.positions);
    state.SetLabel(verdict.Text());
}
// A board whose every position is met, and one so open that the search stops at its limit:
// the longest a verdict ever takes.
BENCHMARK_CAPTURE(Verdict, TwelveSquares, testing::TwelveSquareBoard())
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(Verdict, OpenTwelveSquares, testing::OpenTwelveSquareBoard())
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The whole round as the editor has it: Submit after an edit, then the frames until the
// worker's answer is taken up.
void LiveVerdictOfTheLargestBoard(benchmark::State& state) {
    const LevelData board = testing::TwelveSquareBoard();
    LiveVerdict live;
    for (auto _ : state) {
        live.Submit(board);
        live.Finish();
        benchmark::DoNotOptimize(live.Current().search);
    }
    state.SetLabel(live.Current().Line());
}
BENCHMARK(LiveVerdictOfTheLargestBoard)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
