#include <gtest/gtest.h>

#include "content/BoardModelBuilder.h"
#include "content/LevelSceneBuilder.h"
#include "engine/core/Engine.h"
#include "flow/LevelHints.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// One scene build reads one parsed level: the hints read positions through the very level
// the scene was built from, not a copy of it, with the model's layout built from it.
TEST(LevelSceneBuild, TheHintsShareTheLevelTheSceneWasBuiltFrom) {
    const GameAssets& assets = ShippedAssets();
    const auto level = std::make_shared<const LevelData>(
        ParseLevel(LevelText("######\n"
                             "#a..x#\n"
                             "######\n",
                             "a = { block = \"draggable\" }\nx = { pad = \"target\" }"),
                   "test.toml", static_cast<int>(assets.colorSchemeManager->colorSchemes.size()),
                   LevelUse::RuleBoard));
    engine::Engine engine;
    engine.RegisterScene(6, "test-level",
                         [&](engine::Scene& scene) { BuildLevelScene(scene, level, assets); });
    engine.LoadSceneNow(6);
    EXPECT_EQ(level.use_count(), 2) << "the scene's hints hold the level itself, once";

    auto* hints = engine.CurrentScene().FindObjectOfType<LevelHints>();
    ASSERT_TRUE(hints);
    ASSERT_TRUE(hints->layout && hints->readPosition);
    const BoardModel model = BuildBoardModel(*level);
    EXPECT_EQ(hints->layout->width, model.layout.width);
    EXPECT_EQ(hints->layout->pads.size(), model.layout.pads.size());
    const auto position = hints->readPosition(engine.CurrentScene());
    ASSERT_TRUE(position);
    EXPECT_TRUE(model::SamePosition(position->board, model.board));
}

}  // namespace
}  // namespace glissade::testing
