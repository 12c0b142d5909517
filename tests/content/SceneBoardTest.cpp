/*
 * Plays short lists of flicks on two sides at once, in a live scene with its physics and on the
 * board model, and demands the same board from both. LevelOf makes one level text from a case's
 * map and circuit; the harness builds the scene from it and BuildBoardModel the starting board and
 * layout. For each flick CheckPlayerMove and model::Apply must first agree on whether it is
 * played. If it is, the scene runs until the turn is over, and the board read back from it is
 * compared with the model's, block by block as well.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BoardModelBuilder.h"
#include "content/SceneBoardSnapshot.h"
#include "core/MoveRules.h"
#include "core/model/BoardRules.h"
#include "core/model/BoardSnapshot.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/BoardCases.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// The letters the maps below may use. V and W, like C and G, name each other as their pair, so a
// map that has one of them has the other too.
constexpr const char* kLegend =
    "a = { block = \"draggable\" }\n"
    "b = { block = \"draggable\" }\n"
    "m = { block = \"draggable\", count = 2 }\n"
    "P = { block = \"draggable\", painter = true }\n"
    "p = { block = \"draggable\", allow = [\"up\", \"down\"], polarity = \"+\" }\n"
    "q = { block = \"draggable\", allow = [\"left\", \"right\"], polarity = \"-\" }\n"
    "L = { block = \"bot\", heading = 0, turn = 90 }\n"
    "O = { block = \"bot\", heading = 0 }\n"
    "x = { pad = \"target\" }\n"
    "X = { block = \"draggable\", pad = \"target\" }\n"
    "s = { pad = \"stop\" }\n"
    "z = { pad = \"zapper\" }\n"
    "t = { pad = \"rotate\", rotate = 90 }\n"
    "w = { pad = \"switch\" }\n"
    "V = { pad = \"vortex\", pair = \"W\" }\n"
    "W = { pad = \"vortex\", pair = \"V\" }\n"
    "C = { pad = \"cloner\", pair = \"G\" }\n"
    "G = { pad = \"cloner\", pair = \"C\" }\n";

constexpr const char* kGadgets =
    "\"FloorStop\", \"BlockZapper\", \"FloorRotateNonStopping\", \"FloorSwitch\", "
    "\"FloorVortex\", \"FloorCloner\", \"BlockLimited\", \"BlockBot\", \"BlockPainter\", "
    "\"BlockMergeable\"";

// The square is where the block stands when this flick's turn comes, not where the map first put
// it. Columns and rows count from 0 with the border wall included, and dy grows down the map.
struct Flick {
    int column, row, dx, dy;
};

struct PlayCase {
    const char* what;
    const char* map;
    // A second drawing of the same size as the map, with a + on each square that carries a wire.
    const char* circuit;  // "" for none
    std::vector<Flick> flicks;
};

void PrintTo(const PlayCase& c, std::ostream* out) {
    *out << c.what;
}

std::string LevelOf(const PlayCase& c) {
    return WithCircuit(LevelText(c.map, UsedLegend(c.map, kLegend), kGadgets), c.circuit);
}

// Tells in words how two unequal boards differ. Snapshots hold less than the boards do, so they
// can agree while the boards do not; the fallback text covers that case instead of leaving the
// failure without a reason.
std::string Explain(const model::Layout& layout, const model::Board& scene,
                    const model::Board& played) {
    std::string text;
    for (const std::string& d :
         model::Differences(model::Snapshot(layout, scene), model::Snapshot(layout, played)))
        text += "\n  " + d;
    return text.empty() ? "\n  (the same squares; the blocks' order or a counter differs)" : text;
}

class SceneBoardCase : public ::testing::TestWithParam<PlayCase> {};

// After every real flick the board read from the scene is, byte for byte, the board the
// model reaches with the same moves, and each of its blocks stands for the scene's block on
// its square.
TEST_P(SceneBoardCase, ReadsTheBoardTheModelPlaysTo) {
    const PlayCase& c = GetParam();
    LevelHarness level(LevelOf(c));
    const BoardModel model = BuildBoardModel(level.level);
    // A copy that Apply advances beside the scene; the layout stays as built and is shared by both
    // sides.
    model::Board played = model.board;

    // An ASSERT that fails in here leaves just this lambda, and the test goes on with the next
    // flick. The size is asserted because the loop indexes read.blocks by the board's block count.
    auto check = [&](const std::string& when) {
        const SceneBoard read = BoardFromScene(level.Scene(), level.level, model.layout);
        EXPECT_TRUE(read.board == played)
            << when
            << ", the scene and the model differ:" << Explain(model.layout, read.board, played);
        ASSERT_EQ(read.blocks.size(), read.board.blockCount) << when;
        for (int i = 0; i < read.board.blockCount; ++i) {
            const Block* block = read.blocks[static_cast<std::size_t>(i)].Get();
            // Checked first, so that the comparison below cannot pass by matching null with null.
            ASSERT_NE(block, nullptr) << when;
            const int square = read.board.blocks[static_cast<std::size_t>(i)].square;
            EXPECT_EQ(level.BlockAt(model.layout.Column(square), model.layout.Row(square)), block)
                << when << ", block " << i;
        }
    };
    check("at the start");
    int n = 0;
    for (const Flick& f : c.flicks) {
        ++n;
        Block& block = level.RequireBlockAt(f.column, f.row);
        // The scene's y points up while dy counts rows downwards, hence the minus sign: the flick
        // {4, 3, 0, 1} is asked for as (0, -1, 0).
        const MoveDecision decision = CheckPlayerMove(
            level.Moves(), block, {static_cast<float>(f.dx), static_cast<float>(-f.dy), 0});
        // Looked up before Apply, which changes the board in place and may leave the square empty.
        const int index = played.BlockOn(model.layout.Square(f.column, f.row));
        ASSERT_GE(index, 0);
        const model::MoveOutcome outcome =
            model::Apply(model.layout, played,
                         {static_cast<std::uint8_t>(index),
                          static_cast<std::uint8_t>(DirectionOf(f.dx, f.dy)), false});
        // A refused flick starts no turn, so there is nothing to run or compare. In the first case
        // m spends its two moves on flicks 2 and 3, and both sides must refuse flick 4.
        ASSERT_EQ(decision.Allowed(), outcome.Played()) << "flick " << n;
        if (!decision.Allowed())
            continue;
        block.StartMove(decision.movement);
        ASSERT_TRUE(level.RunUntilIdle()) << "the turn never ended";
        level.RunFrames(2);
        check(fmt::format("after flick {}", n));
    }
}

// The later flicks of a case build on the earlier ones. In the first, flick 6 brings b to 1,3,
// flick 7 takes it down to 1,4, and flick 8 sends it into the zapper at 3,4, so the last boards
// compared have one block fewer.
INSTANTIATE_TEST_SUITE_P(
    Plays, SceneBoardCase,
    ::testing::Values(PlayCase{"stops, a count run down and a zap",
                               "########\n#a..s..#\n#......#\n#m...b.#\n#..z...#\n########\n",
                               "",
                               {{1, 1, 1, 0},
                                {1, 3, 1, 0},
                                {4, 3, 0, 1},
                                {4, 4, -1, 0},  // no moves left: refused by both
                                {4, 1, -1, 0},
                                {5, 3, -1, 0},
                                {1, 3, 0, 1},
                                {1, 4, 1, 0}}},
                      PlayCase{"a switch wakes its wire, a rotation pad turns a block",
                               "########\n#a....w#\n#.....x#\n#b..t###\n########\n",
                               "########\n#.....+#\n#.....+#\n#......#\n########\n",
                               {{1, 3, 1, 0}, {1, 1, 1, 0}, {4, 3, 0, -1}}},
                      PlayCase{"a painter's trail, a merge",
                               "########\n#P.....#\n#..p...#\n#.....q#\n########\n",
                               "",
                               {{1, 1, 1, 0}, {3, 2, 0, 1}, {6, 3, -1, 0}}},
                      PlayCase{
                          "bots take their round; a copied bot joins the order",
                          "########\n#a.....#\n#O.C...#\n#......#\n#..G...#\n#L.....#\n########\n",
                          "",
                          {{1, 1, 1, 0}, {6, 1, -1, 0}, {1, 1, 0, 1}}},
                      PlayCase{"a vortex sends a block on",
                               "#########\n#a.V....#\n#.......#\n#..W....#\n#########\n",
                               "",
                               {{1, 1, 1, 0}, {7, 3, -1, 0}}}),
    [](const ::testing::TestParamInfo<PlayCase>& info) {
        // A gtest parameter name may hold just letters, digits and underscores and must be unique
        // in its suite, so two cases need descriptions that still differ once their punctuation is
        // replaced.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
}  // namespace glissade::testing
