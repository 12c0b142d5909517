#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "content/ContentError.h"
#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "core/Block.h"
#include "core/GridHelper.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Engine.h"

namespace glissade::testing {

// The shipped interaction settings and colour schemes.
const GameAssets& ShippedAssets();

// A level file's text around a map and legend lines, for small scenario levels.
std::string LevelText(std::string_view map,
                      std::string_view legend = "a = { block = \"draggable\" }",
                      std::string_view gadgets = "");

// A level scene built from level text, run headless with real physics.
class LevelHarness {
  public:
    explicit LevelHarness(std::string_view levelText, const GameAssets& assets = ShippedAssets());

    engine::Engine engine;
    LevelData level;
    GameAssets assets;

    engine::Scene& Scene() { return engine.CurrentScene(); }
    ItemMoveManager& Moves();
    Block* BlockAt(int column, int row);
    Block& RequireBlockAt(int column, int row);
    Square SquareOf(const Block& block) const;
    // Starts a move of the block on the square, in map directions (dy > 0 is down).
    void Flick(int column, int row, int dx, int dy);
    void Flick(Block& block, int dx, int dy);
    // Runs frames until the turn has ended (or the level is complete).
    bool RunUntilIdle(int maxFrames = 30 * 60);
    void RunFrames(int frames) { engine.RunFrames(frames); }
    // Exactly one physics step per frame.
    void Step() { engine.RunFrame(engine::Time::kPhysicsStep); }
};

// The one component of type T on a square of the level's map.
template <class T>
T& At(LevelHarness& level, int column, int row) {
    T* found = GridHelper::OccupiedBy<T>(level.Scene(), level.level.CentreOf({column, row}));
    if (!found)
        throw std::runtime_error(fmt::format("nothing of that kind on ({}, {})", column, row));
    return *found;
}

// Success when the level text is refused with a message that starts with `expected`
// ("bad.toml:LINE:COLUMN: what is wrong"). Read as a board for the rules unless `use` says
// it is a level to play.
inline ::testing::AssertionResult RefusedWith(const std::string& text, const std::string& expected,
                                              LevelUse use = LevelUse::RuleBoard) {
    try {
        ParseLevel(text, "bad.toml", 6, use);
    } catch (const ContentError& e) {
        if (std::string(e.what()).rfind(expected, 0) == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got: " << e.what() << "\nwanted: " << expected;
    }
    return ::testing::AssertionFailure() << "accepted:\n" << text;
}

}  // namespace glissade::testing
