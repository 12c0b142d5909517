/*
 * Parses level files held in strings and checks either the data read from them or the place and
 * wording of the refusal. Two builders put a fixed header above the part that varies, so the line
 * numbers in the expected messages hold only while the header keeps its line count. Accepted
 * levels go through ParseLevel and are read field by field, while faulty ones go through
 * RefusedWith as rows of one table.
 */
#include <gtest/gtest.h>

#include "content/ContentError.h"
#include "content/LevelFile.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// A level with the given gadgets, a one-row map and legend lines; the legend's first
// line is line 12.
std::string Level(std::string_view gadgets, std::string_view row, std::string_view legend) {
    return "guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"n\"\ntitle = \"T\"\nscheme = "
           "0\ngadgets = [" +
           std::string(gadgets) + "]\nmap = \"\"\"\n" + std::string(row.size(), '#') + "\n" +
           std::string(row) + "\n" + std::string(row.size(), '#') + "\n\"\"\"\n[legend]\n" +
           std::string(legend);
}

// A one-row level with a switch, and the given circuit drawing after the map (its first
// row on line 12).
std::string Circuit(std::string_view circuit) {
    return "guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"n\"\ntitle = \"T\"\nscheme = "
           "0\ngadgets = [\"FloorSwitch\"]\n"
           "map = \"\"\"\n####\n#s.#\n####\n\"\"\"\ncircuit = \"\"\"\n" +
           std::string(circuit) + "\"\"\"\n[legend]\ns = { pad = \"switch\" }\n";
}

TEST(GadgetLevelFile, ReadsThePadsAndTheirSettings) {
    // Both rotation gadgets are listed because r stops blocks and l does not, and each kind needs
    // its own name in 'gadgets'.
    const LevelData level =
        ParseLevel(Level("\"FloorStop\", \"BlockZapper\", \"FloorRotateStopping\", "
                         "\"FloorRotateNonStopping\"",
                         "#szrl#",
                         "s = { pad = \"stop\" }\nz = { pad = \"zapper\" }\n"
                         "r = { pad = \"rotate\", rotate = 90, stopping = true }\n"
                         "l = { pad = \"rotate\", rotate = -45 }\n"),
                   "pads.toml", 6, LevelUse::RuleBoard);
    // Fatal on purpose: the indexed reads below would run off the end of a shorter vector. The
    // pads are expected in the order of their letters along the row.
    ASSERT_EQ(level.pads.size(), 4u);
    EXPECT_EQ(level.pads[0].kind, PadKind::Stop);
    EXPECT_EQ(level.pads[1].kind, PadKind::Zapper);
    EXPECT_EQ(level.pads[2].kind, PadKind::Rotate);
    EXPECT_EQ(level.pads[2].rotateAmount, 90);
    EXPECT_TRUE(level.pads[2].stopping);
    // The sign is kept here, unlike a bot's heading, which is brought into the range from 0 up.
    EXPECT_EQ(level.pads[3].rotateAmount, -45);
    // The legend gives l no 'stopping', so this is the default.
    EXPECT_FALSE(level.pads[3].stopping);
}

TEST(GadgetLevelFile, ReadsTheCircuitLayer) {
    // The circuit's middle row has four characters against the map's five: a row may be shorter
    // than the map, though not longer. Walls and dots in the drawing are accepted and yield no
    // wire.
    const LevelData level = ParseLevel(
        "guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"n\"\ntitle = \"T\"\nscheme = "
        "0\ngadgets = [\"FloorSwitch\"]\n"
        "map = \"\"\"\n#####\n#s.x#\n#####\n\"\"\"\n"
        "circuit = \"\"\"\n#####\n#+.+\n#####\n\"\"\"\n"
        "[legend]\ns = { pad = \"switch\" }\nx = { pad = \"target\" }\n",
        "wired.toml", 6, LevelUse::RuleBoard);
    EXPECT_TRUE(level.hasCircuit);
    // Squares are column first, then row, both counted from 0, so the two plus signs in the middle
    // row give {1, 1} and {3, 1}.
    EXPECT_EQ(level.circuit, (std::vector<Square>{{1, 1}, {3, 1}}));
    EXPECT_EQ(level.pads[0].kind, PadKind::Switch);
}

TEST(GadgetLevelFile, ReadsBotsWithTheirHeadingTurnAndOrder) {
    const LevelData level =
        ParseLevel(Level("\"BlockBot\"", "#ab#",
                         "a = { block = \"bot\", heading = -90, turn = 90, order = 2 }\n"
                         "b = { block = \"bot\", heading = 45 }\n"),
                   "bots.toml", 6, LevelUse::RuleBoard);
    ASSERT_EQ(level.blocks.size(), 2u);
    EXPECT_EQ(level.blocks[0].kind, BlockKind::Bot);
    // A negative heading is stored as the same direction plus a full turn: -90 + 360 = 270.
    EXPECT_EQ(level.blocks[0].heading, 270);
    EXPECT_EQ(level.blocks[0].turn, 90);
    EXPECT_EQ(level.blocks[0].order, 2);
    EXPECT_EQ(level.blocks[1].heading, 45);
    // Leaving out 'turn' gives 0.
    EXPECT_EQ(level.blocks[1].turn, 0);
}

TEST(GadgetLevelFile, FaultsNameTheFileLineAndFault) {
    // A whole level and the refusal expected for it. The messages begin with bad.toml, so
    // RefusedWith has to parse the text under that name.
    struct Case {
        std::string text;
        std::string expected;
    };
    // Positions are line:column, counted from 1, and point at the value at fault. In r = { pad =
    // "rotate", rotate = 30 } the 30 starts at column 32. When a key or a gadget name is absent,
    // the position is that of the pad or block value, as in column 13 for a pad, and faults of the
    // entry as a whole point at its brace, column 5. The line follows the entry too: the unmatched
    // vortex C is the third legend line, hence 14. Changing the spacing or order of an entry
    // therefore changes its expected position.
    const Case cases[] = {
        {Level("", "#s.#", "s = { pad = \"stop\" }\n"),
         "bad.toml:12:13: a stop pad needs \"FloorStop\" in 'gadgets'"},
        {Level("", "#z.#", "z = { pad = \"zapper\" }\n"),
         "bad.toml:12:13: a zapper pad needs \"BlockZapper\" in 'gadgets'"},
        {Level("\"FloorRotateNonStopping\"", "#r.#", "r = { pad = \"rotate\" }\n"),
         "bad.toml:12:13: rotation pad 'r' needs 'rotate'"},
        {Level("\"FloorRotateNonStopping\"", "#r.#", "r = { pad = \"rotate\", rotate = 30 }\n"),
         "bad.toml:12:32: 'rotate' must be a multiple of 45"},
        {Level("\"FloorRotateNonStopping\"", "#r.#",
               "r = { pad = \"rotate\", rotate = 90, stopping = true }\n"),
         "bad.toml:12:13: a stopping rotation pad needs \"FloorRotateStopping\""},
        {Level("\"FloorRotateStopping\"", "#r.#", "r = { pad = \"rotate\", rotate = 90 }\n"),
         "bad.toml:12:13: a non-stopping rotation pad needs \"FloorRotateNonStopping\""},
        {Level("\"FloorRotateStopping\"", "#r.#",
               "r = { pad = \"rotate\", rotate = 90, stopping = 1 }\n"),
         "bad.toml:12:47: 'stopping' must be true or false"},
        {Level("\"FloorStop\"", "#s.#", "s = { pad = \"stop\", rotate = 90 }\n"),
         "bad.toml:12:30: 'rotate' is for rotation pads"},
        {Level("\"FloorSwitch\"", "#s.#", "s = { pad = \"switch\" }\n"),
         "bad.toml:12:5: legend 's' places a switch, but the level has no circuit layer"},
        {Level("", "#s.#", "s = { pad = \"switch\" }\n"),
         "bad.toml:12:13: a switch pad needs \"FloorSwitch\" in 'gadgets'"},
        {Level("\"BlockBot\"", "#b.#", "b = { block = \"bot\", heading = 30 }\n"),
         "bad.toml:12:32: 'heading' (the direction the bot first moves in) must be a multiple "
         "of 45"},
        {Level("\"BlockBot\"", "#b.#", "b = { block = \"bot\" }\n"),
         "bad.toml:12:15: bot 'b' needs 'heading'"},
        {Level("", "#b.#", "b = { block = \"bot\", heading = 90 }\n"),
         "bad.toml:12:15: a bot needs \"BlockBot\" in 'gadgets'"},
        {Level("\"BlockBot\"", "#b.#", "b = { block = \"bot\", heading = 90, turn = 100 }\n"),
         "bad.toml:12:43: 'turn' (how far the bot turns when blocked) must be a multiple"},
        {Level("\"BlockBot\"", "#b.#", "b = { block = \"draggable\", heading = 90 }\n"),
         "bad.toml:12:38: 'heading' is for bots"},
        {Level("\"BlockBot\"", "#b.#", "b = { block = \"bot\", heading = 90, allow = [\"up\"] }\n"),
         "bad.toml:12:44: 'allow' is for blocks the player flicks"},
        {Level("\"FloorVortex\"", "#A.#", "A = { pad = \"vortex\" }\n"),
         "bad.toml:12:13: the vortex 'A' has no pair"},
        {Level("\"FloorVortex\"", "#A.#", "A = { pad = \"vortex\", pair = \"Z\" }\n"),
         "bad.toml:12:30: the vortex 'A' is paired with 'Z', which the map does not place"},
        {Level("\"FloorVortex\"", "#ABC#",
               "A = { pad = \"vortex\", pair = \"B\" }\nB = { pad = \"vortex\", pair = \"A\" "
               "}\nC = { pad = \"vortex\", pair = \"A\" }\n"),
         "bad.toml:14:30: 'A' must be a vortex paired back with 'C'"},
        {Level("\"FloorVortex\", \"FloorCloner\"", "#AB#",
               "A = { pad = \"vortex\", pair = \"B\" }\nB = { pad = \"cloner\", pair = \"A\" }\n"),
         "bad.toml:12:30: 'B' must be a vortex paired back with 'A'"},
        {Level("\"FloorVortex\"", "#ABA#",
               "A = { pad = \"vortex\", pair = \"B\" }\nB = { pad = \"vortex\", pair = \"A\" }\n"),
         "bad.toml:12:5: the vortex 'A' stands on 2 squares"},
        {Level("\"FloorVortex\"", "#A.#", "A = { pad = \"vortex\", pair = \"A\" }\n"),
         "bad.toml:12:30: 'pair' must be one legend key: the other pad's"},
        {Circuit("####\n#+x#\n####\n"), "bad.toml:13:3: 'x' in the circuit: draw wires with '+'"},
        {Circuit("####\n#++#\n"),
         "bad.toml:11:11: the circuit has 2 rows; it must have as many as the map (3)"},
        {Circuit("####\n#+.#+\n####\n"), "bad.toml:13:5: this circuit row is longer than the map"},
    };
    // EXPECT rather than ASSERT, so that one wrong message does not hide the results of the rows
    // after it.
    for (const Case& c : cases)
        EXPECT_TRUE(RefusedWith(c.text, c.expected));
}

}  // namespace
}  // namespace glissade::testing
