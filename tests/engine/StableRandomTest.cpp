#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/core/StableHash.h"
#include "engine/core/StableRandom.h"

namespace {

TEST(StableHash, IsThirtyTwoBitFnv1a) {
    // The published FNV-1a test values, and two of our own scene names.
    EXPECT_EQ(engine::StableHash(""), 0x811c9dc5u);
    EXPECT_EQ(engine::StableHash("a"), 0xe40c292cu);
    EXPECT_EQ(engine::StableHash("foobar"), 0xbf9cf968u);
    EXPECT_EQ(engine::StableHash("first-flick"), 0xd1754d4bu);
    EXPECT_EQ(engine::StableHash("long-haul"), 0x0d4e2904u);
    static_assert(engine::StableHash("a") == 0xe40c292cu, "usable at compile time");
}

TEST(StableRandom, GivesTheSameDrawsForTheSameSeedOnEveryBuild) {
    // The Mersenne twister's 10000th output from the default seed is fixed by the
    // language; our ranges are pinned on top of it.
    engine::StableRandom standard(5489u);
    std::uint32_t last = 0;
    for (int i = 0; i < 10000; ++i)
        last = standard.Next();
    EXPECT_EQ(last, 4123659995u);

    engine::StableRandom random(12345u);
    std::array<int, 8> drawn{};
    for (int& d : drawn)
        d = random.Range(-10, 9);
    EXPECT_EQ(drawn, (std::array<int, 8>{0, -9, -5, 3, -6, 7, 0, 8}));
}

TEST(StableRandom, RangesHoldBothEndsAndNothingOutside) {
    engine::StableRandom random(7u);
    bool low = false, high = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(4, 7);
        ASSERT_TRUE(v >= 4 && v <= 7) << v;
        low = low || v == 4;
        high = high || v == 7;
    }
    EXPECT_TRUE(low && high);
    EXPECT_EQ(random.Range(3, 3), 3);
    EXPECT_EQ(random.Range(5, 2), 5);  // an empty range gives its start
    const int wide = random.Range(INT32_MIN, INT32_MAX);
    (void)wide;  // the whole 32-bit range is drawable without overflow
}

}  // namespace
