/*
 * Checks what the engine is asked to play or buzz when a block is flicked. Each test builds a
 * small level from a map drawn in text, flicks a block and runs until the turn is idle. Sounds are
 * then read back from the engine's request queue, and buzzes from a callback installed as the
 * platform's vibrate function. The table tests run some frames more and compare the whole record
 * with the expected one, while the last test mutes the queue and expects it to stay empty.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/GameSounds.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// UsedLegend picks entries by the first character of a line, so each entry needs a one-character
// key and a line of its own.
constexpr const char* kLegend =
    "a = { block = \"draggable\" }\n"
    "b = { block = \"draggable\" }\n"
    "z = { pad = \"zapper\" }\n"
    "A = { pad = \"vortex\", pair = \"B\" }\n"
    "B = { pad = \"vortex\", pair = \"A\" }\n"
    "C = { pad = \"cloner\", pair = \"D\" }\n"
    "D = { pad = \"cloner\", pair = \"C\" }\n"
    "p = { block = \"draggable\", polarity = \"+\" }\n"
    "m = { block = \"draggable\", polarity = \"-\" }\n";

// The effects a move of the block on (1, 1) asks for, counted by the engine's sound queue.
TEST(GadgetSounds, EachGadgetAsksForItsSoundWhenItActs) {
    struct Case {
        const char* name;
        const char* map;
        const char* gadgets;
        int dx, dy;
        // Compared as a whole, so an unlisted effect fails the case just as a missing or doubled
        // one does.
        std::map<std::string, int> heard;
    };
    const Case cases[] = {
        {"a block slides and settles against the wall",
         "#####\n#a..#\n#####\n",
         "",
         1,
         0,
         {{sounds::kBlockSettle, 1}}},
        {"a block that cannot move knocks and does not settle",
         "####\n#ab#\n####\n",
         "",
         1,
         0,
         {{sounds::kBlockKnock, 1}}},
        {"a block into a zapper is zapped, not settled",
         "#######\n#a..z.#\n#######\n",
         "\"BlockZapper\"",
         1,
         0,
         {{sounds::kZap, 1}}},
        {"a block through a vortex settles once, where the passage ends",
         "##########\n#a.A..B..#\n##########\n",
         "\"FloorVortex\"",
         1,
         0,
         {{sounds::kVortex, 1}, {sounds::kBlockSettle, 1}}},
        {"a block onto a cloner",
         "########\n#a.C..D#\n########\n",
         "\"FloorCloner\"",
         1,
         0,
         {{sounds::kClone, 1}, {sounds::kBlockSettle, 1}}},
        {"a block merging into one of the other polarity",
         "######\n#p..m#\n######\n",
         "\"BlockMergeable\"",
         1,
         0,
         {{sounds::kMerge, 1}, {sounds::kBlockSettle, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness level(LevelText(c.map, UsedLegend(c.map, kLegend), c.gadgets));
        level.RunFrames(1);
        level.Flick(1, 1, c.dx, c.dy);
        ASSERT_TRUE(level.RunUntilIdle());
        // A sound asked for after the turn has gone idle still gets into the counts this way.
        level.RunFrames(30);
        EXPECT_EQ(level.engine.SoundRequests().PlayCounts(), c.heard);
    }
}

// Where the device can buzz, a block coming to rest buzzes it briefly and a zap for longer;
// a flick that moves nothing does not.
TEST(GadgetSounds, ABlocksStopAndAZapBuzzTheDevice) {
    struct Case {
        const char* name;
        const char* map;
        const char* gadgets;
        std::vector<int> buzzes;
    };
    const Case cases[] = {
        {"a slide to the wall", "#####\n#a..#\n#####\n", "", {sounds::kSettleBuzzMs}},
        {"a flick against a block", "####\n#ab#\n####\n", "", {}},
        {"a zap", "#######\n#a..z.#\n#######\n", "\"BlockZapper\"", {sounds::kZapBuzzMs}},
        {"a passage through a vortex",
         "##########\n#a.A..B..#\n##########\n",
         "\"FloorVortex\"",
         {sounds::kSettleBuzzMs}},
    };
    // The cases above compare against these same constants, so they alone would not notice the two
    // being equal; this pins the zap as the longer buzz.
    static_assert(sounds::kSettleBuzzMs > 0 && sounds::kSettleBuzzMs < sounds::kZapBuzzMs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness level(LevelText(c.map, UsedLegend(c.map, kLegend), c.gadgets));
        std::vector<int> buzzes;
        // Installed before the flick so that no buzz of the move is missed.
        level.engine.Platform().vibrate = [&](int ms) { buzzes.push_back(ms); };
        level.RunFrames(1);
        level.Flick(1, 1, 1, 0);
        ASSERT_TRUE(level.RunUntilIdle());
        level.RunFrames(30);
        EXPECT_EQ(buzzes, c.buzzes);
    }
}

TEST(GadgetSounds, AMutedEngineHearsNothing) {
    LevelHarness level(
        LevelText("#######\n#a.b.z#\n#######\n", UsedLegend("abz", kLegend), "\"BlockZapper\""));
    level.engine.SoundRequests().SetMuted(true);
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    // The first flick took a from column 1 to column 2, against b. This one sends b from column 3
    // into the zapper on column 5, so a settle and a zap have both had their chance to be heard.
    level.Flick(3, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_TRUE(level.engine.SoundRequests().PlayCounts().empty());
    // A muted request is dropped, not kept waiting for the sound to come back.
    EXPECT_EQ(level.engine.SoundRequests().PendingCount(), 0u);
}

}  // namespace
}  // namespace glissade::testing
