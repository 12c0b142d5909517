#include <gtest/gtest.h>

#include <set>

#include "core/ISolvabilityTest.h"
#include "engine/core/Entity.h"
#include "flow/LevelControls.h"
#include "flow/LevelHints.h"
#include "flow/SceneManager.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

constexpr const char* kLegend =
    "a = { block = \"draggable\" }\n"
    "b = { block = \"draggable\" }\n"
    "c = { block = \"draggable\" }\n"
    "z = { pad = \"zapper\" }\n"
    "x = { pad = \"target\" }\n"
    "y = { pad = \"target\" }\n";

// Two targets; a, flicked right, runs into the zapper. With c there are blocks to spare.
constexpr const char* kTwoLeft = "#######\n#a..zy#\n#.....#\n#b.c.x#\n#######\n";
constexpr const char* kOneLeft = "#######\n#a..zy#\n#.....#\n#b...x#\n#######\n";

LevelControls& Controls(LevelHarness& level) {
    auto* controls = level.Scene().FindObjectOfType<LevelControls>();
    if (!controls)
        throw std::runtime_error("no level controls");
    return *controls;
}

bool Shown(const engine::Component* widget) {
    return widget && widget->GetEntity().ActiveInHierarchy();
}

void ZapA(LevelHarness& level) {
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    level.RunFrames(2);
}

TEST(LostNotice, AZapThatLeavesBlocksEnoughSaysNothing) {
    LevelHarness level(LevelText(kTwoLeft, UsedLegend(kTwoLeft, kLegend), "\"BlockZapper\""));
    LevelControls& controls = Controls(level);
    ZapA(level);
    ASSERT_EQ(level.BlockAt(1, 1), nullptr);  // zapped
    // Nor does the search of the board, once it has answered.
    level.Scene().FindObjectOfType<LevelHints>()->FinishSearches();
    level.RunFrames(1);
    EXPECT_FALSE(controls.Judging());
    EXPECT_FALSE(controls.LevelLost());
    EXPECT_FALSE(Shown(controls.lostNotice.Get()));
    EXPECT_FALSE(Shown(controls.restartHighlight.Get()));
    EXPECT_TRUE(Shown(controls.moveCounter.Get()));
}

TEST(LostNotice, AZapThatLeavesTooFewBlocksSaysSoAndLightsRestartUntilTheRestart) {
    LevelHarness level(LevelText(kOneLeft, UsedLegend(kOneLeft, kLegend), "\"BlockZapper\""));
    LevelControls* controls = &Controls(level);
    EXPECT_FALSE(Shown(controls->lostNotice.Get()));  // hidden from the start
    ZapA(level);
    ASSERT_TRUE(controls->LevelLost());
    ASSERT_TRUE(Shown(controls->lostNotice.Get()));
    EXPECT_EQ(controls->lostNotice.Get()->text, LevelControls::kLostNoticeText);
    EXPECT_FALSE(Shown(controls->moveCounter.Get()));  // the notice takes its line
    ASSERT_TRUE(Shown(controls->restartHighlight.Get()));
    const engine::Color highlight =
        level.Scene().FindObjectOfType<SceneManager>()->ColorScheme().UIHighlight;
    EXPECT_EQ(controls->restartHighlight.Get()->color.r, highlight.r);

    // The glow breathes: over one pulse its alpha takes many values, all of them visible.
    std::set<float> alphas;
    for (int frame = 0; frame < LevelControls::kPulseFrames; ++frame) {
        level.RunFrames(1);
        const float a = controls->restartHighlight.Get()->color.a;
        EXPECT_GE(a, 0.5f);
        EXPECT_LE(a, 1.0f);
        alphas.insert(a);
    }
    EXPECT_GT(alphas.size(), 20u);

    // Still lost after a further move that changes nothing.
    level.Flick(1, 3, 0, -1);
    ASSERT_TRUE(level.RunUntilIdle());
    level.RunFrames(1);
    EXPECT_TRUE(controls->LevelLost());

    ASSERT_TRUE(controls->restartButton.Get()->Activate());
    level.RunFrames(static_cast<int>(SceneManager::kTransitionOutSeconds * 60) + 5);
    controls = &Controls(level);
    EXPECT_FALSE(controls->LevelLost());
    EXPECT_FALSE(Shown(controls->lostNotice.Get()));
    EXPECT_FALSE(Shown(controls->restartHighlight.Get()));
    EXPECT_NE(level.BlockAt(1, 1), nullptr);  // the level afresh
}

// The decision is the controls' test's to make: a better one can take the count's place.
TEST(LostNotice, TheControlsAskTheirSolvabilityTestOnlyAfterAZapOnceTheTurnIsOver) {
    struct Recording : ISolvabilityTest {
        mutable int asked = 0;
        bool StillSolvable(const engine::Scene&) const override {
            ++asked;
            return false;
        }
    };
    LevelHarness level(LevelText(kTwoLeft, UsedLegend(kTwoLeft, kLegend), "\"BlockZapper\""));
    LevelControls& controls = Controls(level);
    auto test = std::make_shared<Recording>();
    controls.solvabilityTest = test;

    level.Flick(3, 3, 1, 0);  // c to the wall beside x: no zap, nothing asked
    ASSERT_TRUE(level.RunUntilIdle());
    level.RunFrames(2);
    EXPECT_EQ(test->asked, 0);
    EXPECT_FALSE(controls.LevelLost());

    ZapA(level);
    EXPECT_EQ(test->asked, 1);
    EXPECT_TRUE(controls.LevelLost());  // the test said so, though blocks are left enough
}

}  // namespace
}  // namespace glissade::testing
