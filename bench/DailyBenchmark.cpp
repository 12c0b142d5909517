// A day's board made and proven: the 95th percentile over a year of dates, with the
// desktop's helper threads and on one thread as the page makes it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "content/DailyPuzzle.h"

namespace {

using namespace glissade;

constexpr int kSchemes = 6;

void DailyYear(benchmark::State& state) {
    const int helpers = static_cast<int>(state.range(0));
    const engine::CalendarDay first = *engine::CalendarDay::Parse("2027-01-01");
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int i = 0; i < 365; ++i) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(MakeDailyLevel(first + i, kSchemes, helpers));
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times[static_cast<std::size_t>(share * static_cast<double>(times.size() - 1))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["slowest_ms"] = times.back();
}
BENCHMARK(DailyYear)
    ->Arg(0)
    ->Arg(SearchHelpers())
    ->ArgName("helpers")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
