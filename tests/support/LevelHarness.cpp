/*
 * Turns level text into a running scene and lets a test play on it. The constructor parses the
 * text, registers a scene that builds itself from the parsed level, loads it and runs one frame.
 * Tests then find blocks by map square, flick them and run frames until the turn is over.
 */
#include "tests/support/LevelHarness.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/LevelSceneBuilder.h"
#include "core/GridHelper.h"
#include "progress/GameSession.h"

namespace glissade::testing {

const GameAssets& ShippedAssets() {
    // Loaded on the first call and shared by later ones, so the content folder is read once per
    // test program.
    static const GameAssets assets = LoadGameAssets(DefaultContentFolder());
    return assets;
}

std::string LevelText(std::string_view map, std::string_view legend, std::string_view gadgets) {
    // The parts are pasted in unescaped, so `gadgets` must already be the inside of an array; ""
    // gives "gadgets = []".
    return fmt::format(
        "guid = \"test\"\nname = \"test-level\"\ntitle = "
        "\"Test\"\nscheme = 0\n"
        "gadgets = [{}]\nmap = \"\"\"\n{}\"\"\"\n[legend]\n{}\n",
        gadgets, map, legend);
}

// Reads the scheme count from `shipped`, because the member `assets` is declared after `level` and
// does not exist yet.
LevelHarness::LevelHarness(std::string_view levelText, const GameAssets& shipped)
    : level(ParseLevel(levelText, "test.toml",
                       static_cast<int>(shipped.colorSchemeManager->colorSchemes.size()),
                       LevelUse::RuleBoard)),
      assets(shipped) {
    level.reference.levelSceneBuildIndex = 6;  // the scene it is registered as
    if (assets.session)
        assets.session->Attach(engine);  // its random numbers and clock, as in the game
    // The builder captures `this` and reads `level` and `assets` when the scene loads, so both
    // must be ready before LoadSceneNow.
    engine.RegisterScene(6, "test-level",
                         [this](engine::Scene& scene) { BuildLevelScene(scene, level, assets); });
    engine.LoadSceneNow(6);
    engine.RunFrames(1);
}

ItemMoveManager& LevelHarness::Moves() {
    return *Scene().FindObjectOfType<ItemMoveManager>();
}

Block* LevelHarness::BlockAt(int column, int row) {
    return GridHelper::OccupiedBy<Block>(Scene(), level.CentreOf({column, row}));
}

Block& LevelHarness::RequireBlockAt(int column, int row) {
    Block* block = BlockAt(column, row);
    if (!block)
        throw std::runtime_error(fmt::format("no block on ({}, {})", column, row));
    return *block;
}

Square LevelHarness::SquareOf(const Block& block) const {
    return level.SquareAt(block.GetEntity().Position());
}

void LevelHarness::Flick(int column, int row, int dx, int dy) {
    Flick(RequireBlockAt(column, row), dx, dy);
}

void LevelHarness::Flick(Block& block, int dx, int dy) {
    // Map rows count downwards while world y points up, hence -dy: a flick of (0, 1) is (0, -1) in
    // the world. StartMove gets the direction in the block's own frame, so a turned block still
    // moves the way the map says.
    const engine::Vec2 local = block.GetEntity().InverseTransformDirection(
        {static_cast<float>(dx), static_cast<float>(-dy)});
    block.StartMove({local.x, local.y, 0});
}

bool LevelHarness::RunUntilIdle(int maxFrames) {
    ItemMoveManager& moves = Moves();
    // A completed level ends the wait even if the manager is still busy.
    return engine.RunUntil([&] { return !moves.Busy() || moves.IsLevelComplete(); }, maxFrames);
}

}  // namespace glissade::testing
