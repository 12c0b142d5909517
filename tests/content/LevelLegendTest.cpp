/*
 * Parses one board that holds every pad and block kind listed here, then compares the parsed
 * entries with a table of words and kinds. The comparison goes by position, so the table must
 * follow the map's pads from left to right. It is read as a RuleBoard, and each kind is also
 * turned back into its word with NameOf.
 */
#include <gtest/gtest.h>

#include "content/LevelFile.h"

namespace glissade::testing {
namespace {

// Every kind word a legend may use reads as its kind, and the kind's name is that word
// again: messages and `glissade simulate` name kinds by it.
TEST(LevelLegend, EveryKindWordReadsAsItsKindAndBack) {
    // The circuit needs as many rows as the map, four, but they may be shorter. Its one wire is at
    // column 5, the square of the switch 'w'.
    const LevelData level = ParseLevel(
        "guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"n\"\ntitle = \"T\"\nscheme = 0\n"
        "gadgets = [\"FloorStop\", \"BlockZapper\", \"FloorRotateNonStopping\", "
        "\"FloorSwitch\", \"FloorVortex\", \"FloorCloner\", \"BlockBot\"]\n"
        "map = \"\"\"\n############\n#tszrwABCDa#\n#b.........#\n############\n\"\"\"\n"
        "circuit = \"\"\"\n###########\n#....+....#\n#\n#\n\"\"\"\n"
        "[legend]\nt = { pad = \"target\" }\ns = { pad = \"stop\" }\nz = { pad = \"zapper\" }\n"
        "r = { pad = \"rotate\", rotate = 90 }\nw = { pad = \"switch\" }\n"
        "A = { pad = \"vortex\", pair = \"B\" }\nB = { pad = \"vortex\", pair = \"A\" }\n"
        "C = { pad = \"cloner\", pair = \"D\" }\nD = { pad = \"cloner\", pair = \"C\" }\n"
        "a = { block = \"draggable\" }\nb = { block = \"bot\", heading = 0 }\n",
        "kinds.toml", 6, LevelUse::RuleBoard);

    struct PadCase {
        std::string_view word;
        PadKind kind;
    };
    // Vortex and cloner appear twice because each needs a partner, so seven kinds make nine pads.
    const PadCase pads[] = {
        {"target", PadKind::Target}, {"stop", PadKind::Stop},     {"zapper", PadKind::Zapper},
        {"rotate", PadKind::Rotate}, {"switch", PadKind::Switch}, {"vortex", PadKind::Vortex},
        {"vortex", PadKind::Vortex}, {"cloner", PadKind::Cloner}, {"cloner", PadKind::Cloner}};
    // Stops the test on a mismatch, since the loop and the pair checks index by position.
    ASSERT_EQ(level.pads.size(), std::size(pads));
    for (std::size_t i = 0; i < std::size(pads); ++i) {
        EXPECT_EQ(level.pads[i].kind, pads[i].kind) << pads[i].word;
        EXPECT_EQ(NameOf(level.pads[i].kind), pads[i].word);
    }
    // Each pad of a pair knows where the other stands.
    EXPECT_EQ(level.pads[5].pair, (Square{7, 1}));
    // Pairs point both ways: A at column 6 names B at column 7, and B names A.
    EXPECT_EQ(level.pads[6].pair, (Square{6, 1}));
    EXPECT_EQ(level.pads[7].pair, (Square{9, 1}));
    EXPECT_EQ(level.pads[8].pair, (Square{8, 1}));

    // Blocks are kept apart from pads, in map order: 'a' on row 1 comes before 'b' on row 2.
    ASSERT_EQ(level.blocks.size(), 2u);
    EXPECT_EQ(level.blocks[0].kind, BlockKind::Draggable);
    EXPECT_EQ(NameOf(level.blocks[0].kind), "draggable");
    EXPECT_EQ(level.blocks[1].kind, BlockKind::Bot);
    EXPECT_EQ(NameOf(level.blocks[1].kind), "bot");
}

}  // namespace
}  // namespace glissade::testing
