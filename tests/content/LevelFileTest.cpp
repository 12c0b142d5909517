#include <gtest/gtest.h>

#include "content/ContentError.h"
#include "content/LevelFile.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

TEST(LevelFile, ReadsTheMapLegendAndReference) {
    const LevelData level = ParseLevel(
        "guid = \"0c9a7e21-4d3b-4f5a-8e6c-2b1d9f7a3c54\"\nname = \"two-rows\"\ntitle = \"Two "
        "Rows\"\nscheme = 2\n"
        "gadgets = [\"BlockLimited\"]\nmap = \"\"\"\n#####\n#a.x#\n#####\n\"\"\"\n"
        "[legend]\na = { block = \"draggable\" }\nx = { pad = \"target\" }\n",
        "two-rows.toml", 6);
    EXPECT_EQ(level.reference.guid, "0c9a7e21-4d3b-4f5a-8e6c-2b1d9f7a3c54");
    EXPECT_EQ(level.reference.levelName, "two-rows");
    EXPECT_EQ(level.reference.levelTitle, "Two Rows");
    EXPECT_EQ(level.reference.colorSchemeIndex, 2);
    EXPECT_EQ(level.reference.puzzleGadgets, std::vector<PuzzleGadget>{PuzzleGadget::BlockLimited});
    EXPECT_EQ(level.width, 5);
    EXPECT_EQ(level.height, 3);
    EXPECT_EQ(level.walls.size(), 12u);
    EXPECT_EQ(level.floor.size(), 3u);
    ASSERT_EQ(level.blocks.size(), 1u);
    EXPECT_EQ(level.blocks[0].square, (Square{1, 1}));
    ASSERT_EQ(level.pads.size(), 1u);
    EXPECT_EQ(level.pads[0].kind, PadKind::Target);
    EXPECT_EQ(level.CellOf({3, 1}), (engine::Cell{3, 1}));
    EXPECT_EQ(level.CellOf({3, 0}), (engine::Cell{3, 2}));  // rows count from the top
    EXPECT_EQ(level.SquareAt(level.CentreOf({3, 0})), (Square{3, 0}));
}

// Every fault is told with the file, the line (and column where it helps) and what is wrong.
TEST(LevelFile, FaultsNameTheFileLineAndFault) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::string head =
        "guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"n\"\ntitle = \"T\"\nscheme = "
        "0\n";
    const Case cases[] = {
        {head + "map = \"\"\"\n####\n#a?#\n####\n\"\"\"\n[legend]\na = { block = \"draggable\" }\n",
         "bad.toml:7:3: '?' is not in the legend"},
        {head + "map = \"\"\"\n####\n#a.\n####\n\"\"\"\n[legend]\na = { block = \"draggable\" }\n",
         "bad.toml:7:3: this floor square is open to the outside"},
        {head + "map = \"\"\"\n####\n#a.#\n####\n\"\"\"\n[legend]\na = { block = \"sticky\" }\n",
         "bad.toml:11:15: unknown block kind 'sticky'"},
        {head + "colour = 1\nmap = \"\"\"\n###\n###\n\"\"\"\n",
         "bad.toml:5:10: unknown key 'colour'"},
        {"guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"n\"\ntitle = \"T\"\nscheme = "
         "9\nmap = \"#\"\n",
         "bad.toml:4:10: 'scheme' must be from 0 to 5"},
        {"guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"N!\"\ntitle = \"T\"\nscheme = "
         "0\nmap = \"#\"\n",
         "bad.toml:2:8: 'name' must be lower-case"},
        {"guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\ntitle = \"T\"\nscheme = 0\nmap = "
         "\"#\"\n",
         "bad.toml:1:1: missing key 'name'"},
        {"guid = \"g\nname = 1\n", "bad.toml:1:"},
        {head + "map = \"\"\"\n####\n#..#\n####\n\"\"\"\n[legend]\na = { block = \"draggable\" }\n",
         "bad.toml:11:5: legend 'a' is not used in the map"},
        {head + "gadgets = [\"Laser\"]\nmap = \"#\"\n", "bad.toml:5:12: unknown gadget 'Laser'"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(RefusedWith(c.text, c.expected));
}

TEST(LevelFile, EveryShippedLevelLoads) {
    const GameAssets& assets = ShippedAssets();
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets.contentFolder / "levels")) {
        EXPECT_NO_THROW(LoadLevelFile(entry.path(), 6)) << entry.path();
        ++count;
    }
    EXPECT_GE(count, 4);
    EXPECT_GE(assets.colorSchemeManager->colorSchemes.size(), 6u);
}

}  // namespace
}  // namespace glissade::testing
