// The services of a level scene (the turn manager, the bot manager, the camera, the level
// controller) reach the components that use them when the scene is built: nothing searches
// the scene for one while the level is played, whatever the move sets going.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/GameAssets.h"
#include "core/Block.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"
#include "flow/LevelHints.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/Pointer.h"

namespace glissade::testing {
namespace {

constexpr const char* kLegend =
    "a = { block = \"draggable\" }\n"
    "u = { block = \"draggable\", allow = [\"up\", \"down\"] }\n"
    "n = { block = \"draggable\", count = 2 }\n"
    "P = { block = \"draggable\", painter = true }\n"
    "R = { block = \"bot\", heading = 0 }\n"
    "T = { block = \"bot\", heading = 90, turn = 180 }\n"
    "C = { pad = \"cloner\", pair = \"G\" }\n"
    "G = { pad = \"cloner\", pair = \"C\" }\n"
    "z = { pad = \"zapper\" }\n"
    "r = { pad = \"rotate\", rotate = 90 }\n"
    "x = { pad = \"target\" }\n";
constexpr const char* kGadgets =
    "\"BlockBot\", \"FloorCloner\", \"BlockZapper\", \"BlockPainter\", \"BlockLimited\", "
    "\"FloorRotateNonStopping\"";

std::string Level(const char* map) {
    return LevelText(map, UsedLegend(map, kLegend), kGadgets);
}

// A block by the square it stands on when it is flicked; column -1: the block flicked last.
struct Flick {
    int column, row, dx, dy;
};

struct PlayCase {
    const char* what;
    const char* map;
    std::vector<Flick> flicks;
};

void PrintTo(const PlayCase& c, std::ostream* out) {
    *out << c.what;
}

class ScenePlay : public ::testing::TestWithParam<PlayCase> {};

// Each flick is played to the end of its turn and of whatever the turn sets going (a
// bots' round, a clone, a trail, a loss judged by a search of the board), counting the
// scene's lookups from the first frame on.
TEST_P(ScenePlay, TurnsFindNoServiceInTheScene) {
    const PlayCase& c = GetParam();
    LevelHarness level(Level(c.map));
    ItemMoveManager& moves = level.Moves();
    LevelHints* hints = level.Scene().FindObjectOfType<LevelHints>();
    ASSERT_NE(hints, nullptr);
    const std::uint64_t before = level.Scene().TypeLookups();

    engine::Handle<Block> last;
    for (const Flick& f : c.flicks) {
        Block* block = f.column < 0 ? last.Get() : level.BlockAt(f.column, f.row);
        ASSERT_NE(block, nullptr) << "no block to flick on " << f.column << ", " << f.row;
        last = engine::HandleTo(block);
        level.Flick(*block, f.dx, f.dy);
        ASSERT_TRUE(level.engine.RunUntil([&] { return !moves.Busy(); }, 30 * 60));
        level.RunFrames(2);
        hints->FinishSearches();
        level.RunFrames(2);
    }
    EXPECT_EQ(moves.MoveCount(), static_cast<int>(c.flicks.size()));
    EXPECT_EQ(level.Scene().TypeLookups(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenePlay,
    ::testing::Values(PlayCase{"a block slides and stops against the wall",
                               "#######\n#a....#\n#######\n",
                               {{1, 1, 1, 0}}},
                      PlayCase{"the bots take their rounds after the player's moves",
                               "########\n#a.....#\n#......#\n#R....T#\n########\n",
                               {{1, 1, 1, 0}, {6, 1, -1, 0}}},
                      PlayCase{"a cloner copies a block while a bot waits its turn",
                               "########\n#a....C#\n#......#\n#G.....#\n#R.....#\n########\n",
                               {{1, 1, 1, 0}, {1, 3, 1, 0}}},
                      PlayCase{"a painter lays its trail",
                               "########\n#P.....#\n#......#\n########\n",
                               {{1, 1, 1, 0}, {6, 1, 0, 1}}},
                      PlayCase{"a zap leaves a loss that only a search of the board proves",
                               "#######\n#a..zx#\n#.....#\n#u....#\n#######\n",
                               {{1, 1, 1, 0}}},
                      PlayCase{"a counted block turned by a pad spends its last move",
                               "########\n#n.r...#\n#......#\n#x.....#\n########\n",
                               {{1, 1, 1, 0}, {-1, 0, 0, 1}}}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return std::to_string(info.index); });

// A drag by the mouse or by a finger goes from the screen through the camera to the block.
class SceneDrag : public ::testing::TestWithParam<bool> {};

TEST_P(SceneDrag, ADraggedMoveFindsNoServiceInTheScene) {
    LevelHarness level(Level("#######\n#a....#\n#######\n"));
    level.engine.Input().screenWidth = 1080;
    level.engine.Input().screenHeight = 1920;
    level.RunFrames(2);
    Pointer pointer(level.engine, GetParam());
    Block& block = level.RequireBlockAt(1, 1);
    ItemMoveManager& moves = level.Moves();
    const engine::Vec2 centre = block.GetEntity().Position().XY();
    std::vector<engine::Vec2> path;
    for (int i = 0; i <= 4; ++i)
        path.push_back(pointer.ScreenOf(centre + engine::Vec2{0.3f * static_cast<float>(i), 0}));
    const std::uint64_t before = level.Scene().TypeLookups();

    pointer.PressOnScreen(path.front());
    for (std::size_t i = 1; i < path.size(); ++i)
        pointer.MoveOnScreen(path[i]);
    pointer.Release();
    ASSERT_TRUE(level.engine.RunUntil([&] { return !moves.Busy(); }, 30 * 60));
    level.RunFrames(2);
    EXPECT_EQ(moves.MoveCount(), 1);
    EXPECT_EQ(level.SquareOf(block).column, 5);
    EXPECT_EQ(level.Scene().TypeLookups(), before);
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, SceneDrag, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Touch" : "Mouse"; });

// A hint asked for and shown, and the frames of its arrow.
TEST(SceneServices, AHintFindsNoServiceInTheScene) {
    LevelHarness level(Level("#######\n#a....#\n#....x#\n#######\n"));
    LevelHints& hints = *level.Scene().FindObjectOfType<LevelHints>();
    const std::uint64_t before = level.Scene().TypeLookups();
    hints.RequestHint();
    hints.FinishSearches();
    level.RunFrames(10);
    EXPECT_NE(hints.Arrow(), nullptr);
    EXPECT_EQ(level.Scene().TypeLookups(), before);
}

// Every shipped level, whatever gadgets it holds, is built and started with its services
// handed over: nothing in it searches the scene for one, not even once.
TEST(SceneServices, EveryShippedLevelIsBuiltAndStartedWithoutSearchingForAService) {
    int levels = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(DefaultContentFolder() / "levels")) {
        if (file.path().extension() != ".toml")
            continue;
        SCOPED_TRACE(file.path().filename().string());
        std::ifstream in(file.path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        LevelHarness level(text);
        level.RunFrames(2);
        EXPECT_EQ(level.Scene().TypeLookups(), 0u);
        ++levels;
    }
    EXPECT_GT(levels, 100);
}

}  // namespace
}  // namespace glissade::testing
