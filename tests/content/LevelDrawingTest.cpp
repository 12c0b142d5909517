#include <gtest/gtest.h>

#include "content/ContentError.h"
#include "content/LevelFile.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

const std::string kHead =
    "guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"n\"\ntitle = \"T\"\nscheme = "
    "0\ngadgets = [\"FloorSwitch\"]\n";
const std::string kLegend = "[legend]\ns = { pad = \"switch\" }\n";
// On lines 6 to 10; its rows on 7 to 9.
const std::string kMap = "map = \"\"\"\n####\n#s.#\n####\n\"\"\"\n";

// The map and the circuit are read by one drawing reader: each shape fault is told for the
// layer it is in, at the row and column where it is.
TEST(LevelDrawing, ShapeFaultsNameTheLayerAndPlace) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {kHead + "map = 3\n" + kLegend, "bad.toml:6:7: 'map' must be a string"},
        {kHead + kLegend, "bad.toml:1:1: missing key 'map'"},
        {kHead + "map = \"\"\"\n   \n\n\"\"\"\n" + kLegend, "bad.toml:6:7: the map is empty"},
        // Rows that start on the opening line count from that line.
        {kHead + "map = \"\"\"####\n#?s#\n####\n\"\"\"\n" + kLegend,
         "bad.toml:7:2: '?' is not in the legend"},
        {kHead + kMap + "circuit = 3\n" + kLegend,
         "bad.toml:11:11: 'circuit' must be a string like 'map'"},
        {kHead + kMap + "circuit = \"\"\n" + kLegend,
         "bad.toml:11:11: the circuit has 0 rows; it must have as many as the map (3)"},
        {kHead + kMap + "circuit = \"\"\"\n####\n#+.#\n####\n####\n\"\"\"\n" + kLegend,
         "bad.toml:11:11: the circuit has 4 rows; it must have as many as the map (3)"},
        {kHead + kMap + "circuit = \"\"\"####\n#+.#\n#####\n\"\"\"\n" + kLegend,
         "bad.toml:13:5: this circuit row is longer than the map"},
        {kHead + kMap + "circuit = \"\"\"\r\n####\r\n#+?#\r\n####\r\n\"\"\"\n" + kLegend,
         "bad.toml:13:3: '?' in the circuit: draw wires with '+'"},
        {kHead +
             "map = \"\"\"\n#### \n#s.#\n#####\n\"\"\"\ncircuit = \"\"\"\n####+\n#+.#\n"
             "####\n\n\"\"\"\n" +
             kLegend,
         "bad.toml:12:5: this wire lies outside the board"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(RefusedWith(c.text, c.expected));
}

// Both layers take Windows line ends, short rows and blank rows before the closing quotes.
TEST(LevelDrawing, BothLayersPadShortRowsAndDropTrailingBlankRows) {
    const LevelData level =
        ParseLevel(kHead +
                       "map = \"\"\"\r\n#####\r\n#s..#\r\n#####\r\n  \r\n"
                       "\"\"\"\r\ncircuit = \"\"\"\n####\n#+\n###\n\n   \n\"\"\"\n" +
                       kLegend,
                   "crlf.toml", 6, LevelUse::RuleBoard);
    EXPECT_EQ(level.width, 5);
    EXPECT_EQ(level.height, 3);
    EXPECT_EQ(level.rows, (std::vector<std::string>{"#####", "#s..#", "#####"}));
    EXPECT_EQ(level.floor.size(), 3u);
    EXPECT_TRUE(level.hasCircuit);
    EXPECT_EQ(level.circuit, (std::vector<Square>{{1, 1}}));

    const LevelData ragged =
        ParseLevel(kHead +
                       "map = \"\"\"\n####\n#s.####\n#.....#\n#######\n\"\"\"\n"
                       "[legend]\ns = { pad = \"target\" }\n",
                   "ragged.toml", 6, LevelUse::RuleBoard);
    EXPECT_FALSE(ragged.hasCircuit);
    EXPECT_EQ(ragged.rows[0], "####   ");
}

}  // namespace
}  // namespace glissade::testing
