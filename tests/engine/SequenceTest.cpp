/*
 * Runs coroutine sequences on a component and checks in which frame each wait ends, how nested
 * sequences hand over, and what stops them. A sequence runs inside StartSequence() up to its first
 * wait; after that, the engine's frames resume it. The tests therefore start a body, run a known
 * number of frames, and compare frame numbers, counters or log lines. Because of that first run, a
 * counter is one ahead of the frames run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using namespace engine;

class Host : public ComponentBase<Host> {};

// The order of the members matters: they are initialized as declared, so the engine must exist
// before the entity made in its scene, and the entity before its component.
struct Fixture : ::testing::Test {
    Engine engine;
    Entity& entity = engine.CurrentScene().CreateEntity("host");
    Host& host = entity.AddComponent<Host>();
    std::vector<std::string> log;

    std::uint64_t Frame() const { return engine.GetTime().frame; }
};

using SequenceTest = Fixture;

TEST_F(SequenceTest, EachWaitResumesAtItsPoint) {
    std::vector<std::uint64_t> resumedAt;
    bool flag = false;
    // The lambda has a name because its coroutine reads the captures through the lambda object,
    // which must therefore live as long as the sequence runs.
    auto body = [&]() -> Sequence {
        resumedAt.push_back(Frame());  // runs at once when started
        co_await NextFrame();
        resumedAt.push_back(Frame());
        // The wait begins in frame 1, and 0.09 s is 5.4 frames of 1/60 s: frame 6 is only 0.083 s
        // later, frame 7 is 0.1 s later.
        co_await Seconds(0.09);  // due after frame 6, so frame 7
        resumedAt.push_back(Frame());
        co_await Until([&] { return flag; });
        resumedAt.push_back(Frame());
        co_await EndOfFrame();
        resumedAt.push_back(Frame());
    };
    host.StartSequence(body());
    EXPECT_EQ(resumedAt, (std::vector<std::uint64_t>{0}));
    engine.RunFrames(1);
    EXPECT_EQ(resumedAt.back(), 1u);
    // Up to frame 11 the flag stays false, so the sequence remains at Until() with three entries.
    engine.RunFrames(10);
    ASSERT_EQ(resumedAt.size(), 3u);
    EXPECT_EQ(resumedAt[2], 7u);
    flag = true;
    engine.RunFrames(1);
    ASSERT_EQ(resumedAt.size(), 5u);
    EXPECT_EQ(resumedAt[3], 12u);
    EXPECT_EQ(resumedAt[4], 12u);  // the end of the same frame
    EXPECT_EQ(host.RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, UntilThatAlreadyHoldsDoesNotWait) {
    bool done = false;
    auto body = [&]() -> Sequence {
        co_await Until([] { return true; });
        done = true;
    };
    host.StartSequence(body());
    // No frame has run: the body went straight through the wait inside StartSequence().
    EXPECT_TRUE(done);
}

TEST_F(SequenceTest, AwaitingASequenceRunsItToItsEnd) {
    // The name is taken by value, so the coroutine keeps its own copy across the waits.
    auto inner = [&](std::string name) -> Sequence {
        log.push_back(name + " begins");
        co_await NextFrame();
        co_await NextFrame();
        log.push_back(name + " ends");
    };
    auto outer = [&]() -> Sequence {
        log.push_back("outer begins");
        co_await inner("first");
        log.push_back("between");
        co_await inner("second");
        log.push_back("outer ends");
    };
    host.StartSequence(outer());
    engine.RunFrames(3);
    // "first" waits twice and ends in frame 2, where "second" begins at once. That one waits until
    // frame 4, so frame 3 adds no line.
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "first begins", "first ends",
                                             "between", "second begins"}));
    engine.RunFrames(2);
    EXPECT_EQ(log.back(), "outer ends");
}

TEST_F(SequenceTest, NestedSequencesThatEndAtOnceGoOnInTheSameFrame) {
    // Many in a row that never wait must not pile up on the stack, however many there are,
    // and one that ends after a wait hands back to each sequence above it in turn.
    int ran = 0;
    auto instant = [&]() -> Sequence {
        ++ran;
        co_return;
    };
    // A lambda cannot name itself, so it gets itself as an argument. From depth 3 it nests down to
    // 0, the only level that waits.
    auto waiting = [&](int depth, auto& self) -> Sequence {
        if (depth == 0) {
            co_await NextFrame();
            log.push_back("deepest resumed at frame " + std::to_string(Frame()));
            co_return;
        }
        co_await self(depth - 1, self);
        log.push_back("depth " + std::to_string(depth) + " goes on");
    };
    auto outer = [&]() -> Sequence {
        for (int i = 0; i < 200'000; ++i)
            co_await instant();
        log.push_back("instant ones done at frame " + std::to_string(Frame()));
        co_await waiting(3, waiting);
        log.push_back("outer ends at frame " + std::to_string(Frame()));
    };
    host.StartSequence(outer());
    // All of them ran inside StartSequence(), before the first frame.
    EXPECT_EQ(ran, 200'000);
    engine.RunFrames(1);
    EXPECT_EQ(
        log, (std::vector<std::string>{"instant ones done at frame 0", "deepest resumed at frame 1",
                                       "depth 1 goes on", "depth 2 goes on", "depth 3 goes on",
                                       "outer ends at frame 1"}));
    EXPECT_EQ(host.RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, AHandleStopsASequenceAndItsNestedOnes) {
    int ticks = 0;
    auto counting = [&]() -> Sequence {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    };
    // The handle belongs to this outer sequence, while the counting happens in the inner one;
    // stopping the outer must end both.
    auto outer = [&]() -> Sequence { co_await counting(); };
    SequenceHandle handle = host.StartSequence(outer());
    engine.RunFrames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(handle.Running());
    handle.Stop();
    EXPECT_FALSE(handle.Running());
    engine.RunFrames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(host.RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, ASequenceMayStopItself) {
    int steps = 0;
    // Set only when StartSequence() returns. The body waits a frame before it uses the handle, or
    // it would stop an empty one.
    SequenceHandle self;
    auto body = [&]() -> Sequence {
        co_await NextFrame();
        ++steps;
        self.Stop();
        co_await NextFrame();
        ++steps;
    };
    self = host.StartSequence(body());
    engine.RunFrames(5);
    // Stopped in frame 1 while its own code is running, the sequence is not resumed after its next
    // wait, so the second step never comes.
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(self.Running());
}

TEST_F(SequenceTest, DestroyingTheOwnerStopsItsSequences) {
    int ticks = 0;
    auto counting = [&]() -> Sequence {
        while (true) {
            ++ticks;
            co_await EndOfFrame();
        }
    };
    SequenceHandle handle = host.StartSequence(counting());
    engine.RunFrames(2);
    // One count from the start, before any frame, and one at the end of each of the two frames.
    EXPECT_EQ(ticks, 3);
    engine.CurrentScene().Destroy(entity);
    engine.RunFrames(1);  // still runs at this frame's end; the entity goes after it
    EXPECT_EQ(ticks, 4);
    engine.RunFrames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(handle.Running());
}

TEST_F(SequenceTest, AFailingSequenceReachesWhoeverRunsTheFrame) {
    auto failing = [&]() -> Sequence {
        // This wait moves the throw out of StartSequence() and into the frame, where RunFrames()
        // must let it through to its caller.
        co_await NextFrame();
        throw std::runtime_error("broken");
    };
    host.StartSequence(failing());
    EXPECT_THROW(engine.RunFrames(1), std::runtime_error);
}

}  // namespace
