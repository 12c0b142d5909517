/*
 * Feeds known frame times to a recorder and checks the summary it returns, including the empty
 * one.
 */
#include "platform/sdl/FrameTimeRecorder.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimeRecorder, SummarisesMeanPercentileAndMaximum) {
    platform::FrameTimeRecorder recorder;
    EXPECT_EQ(recorder.Stats().frames, 0u);
    // Shuffled on purpose: the summary must not depend on the order frames came in.
    for (int i = 0; i < 100; ++i)
        recorder.Record(static_cast<double>((i * 37) % 100 + 1));
    // 37 and 100 share no factor, so the loop records each of 1 to 100 once: 5050 / 100 gives the
    // mean of 50.5.
    const platform::FrameStats stats = recorder.Stats();
    EXPECT_EQ(stats.frames, 100u);
    EXPECT_DOUBLE_EQ(stats.meanMs, 50.5);
    EXPECT_NEAR(stats.p95Ms, 95.0, 0.06);
    EXPECT_DOUBLE_EQ(stats.maxMs, 100.0);
}

TEST(FrameTimeRecorder, VerySlowFramesStillCount) {
    platform::FrameTimeRecorder recorder;
    for (int i = 0; i < 10; ++i)
        recorder.Record(i < 5 ? 1.0 : 900.0);
    // Half the frames take 900 ms, so the 95th percentile must fall among them.
    const platform::FrameStats stats = recorder.Stats();
    EXPECT_DOUBLE_EQ(stats.p95Ms, 900.0);
    EXPECT_DOUBLE_EQ(stats.maxMs, 900.0);
}

}  // namespace
