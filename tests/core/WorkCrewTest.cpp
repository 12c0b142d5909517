// The threads a long search hands its runs to.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/model/WorkCrew.h"

namespace glissade::testing {
namespace {

// Every helper takes every job, once, under its own number; the caller works meanwhile; a
// job's failure on one helper reaches the caller and the crew goes on with the next job.
TEST(WorkCrew, EveryHelperRunsEveryJobAndFailuresReachTheCaller) {
    model::WorkCrew crew(3);
    ASSERT_EQ(crew.Helpers(), 3);
    for (int round = 0; round < 50; ++round) {
        std::vector<int> runs(3, 0);
        std::vector<std::thread::id> ids(3);
        crew.Start([&](int helper) {
            ++runs[static_cast<std::size_t>(helper)];
            ids[static_cast<std::size_t>(helper)] = std::this_thread::get_id();
        });
        crew.Wait();
        EXPECT_EQ(runs, std::vector<int>(3, 1));
        const std::set<std::thread::id> distinct(ids.begin(), ids.end());
        EXPECT_EQ(distinct.size(), 3u);
        EXPECT_EQ(distinct.count(std::this_thread::get_id()), 0u);
    }
    std::atomic<int> done = 0;
    crew.Start([&](int helper) {
        if (helper == 1)
            throw std::runtime_error("out of room");
        ++done;
    });
    EXPECT_THROW(crew.Wait(), std::runtime_error);
    EXPECT_EQ(done, 2);
    crew.Start([&](int) { ++done; });
    EXPECT_NO_THROW(crew.Wait());
    EXPECT_EQ(done, 5);
}

// A job started before the last one was waited for waits for it, so nothing runs two jobs
// at once; a crew of none runs nothing and waits for nothing.
TEST(WorkCrew, JobsNeverOverlapAndAnEmptyCrewIsDoneAtOnce) {
    model::WorkCrew crew(4);
    std::atomic<int> inFirst = 0;
    std::atomic<bool> overlapped = false;
    crew.Start([&](int) {
        ++inFirst;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        --inFirst;
    });
    crew.Start([&](int) { overlapped = overlapped || inFirst > 0; });
    crew.Wait();
    EXPECT_FALSE(overlapped);

    model::WorkCrew none(0);
    EXPECT_EQ(none.Helpers(), 0);
    bool ran = false;
    none.Start([&](int) { ran = true; });
    none.Wait();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace glissade::testing
