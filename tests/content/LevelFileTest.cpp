/*
 * Feeds level texts to the parser and checks the LevelData, the refusal or the warning that comes
 * out. Most texts are put together from a fixed head and the part under test, so the expected line
 * numbers depend on how many lines the head has: adding a key to a head moves every place after
 * it. RefusedWith checks refusals, WarningsOfLoading collects the log lines of texts that must
 * load, and the last test runs the files in the shipped levels folder through the same loader.
 */
#include <gtest/gtest.h>

#include "content/ContentError.h"
#include "content/LevelFile.h"
#include "engine/core/Log.h"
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
    // The 5 by 3 board has 15 squares. The three inside the border are floor, the ones under the
    // block and the target included, which leaves 12 walls.
    EXPECT_EQ(level.walls.size(), 12u);
    EXPECT_EQ(level.floor.size(), 3u);
    ASSERT_EQ(level.blocks.size(), 1u);
    // Squares are column then row, both from 0 at the top left: 'a' is the second character of the
    // second row.
    EXPECT_EQ(level.blocks[0].square, (Square{1, 1}));
    ASSERT_EQ(level.pads.size(), 1u);
    EXPECT_EQ(level.pads[0].kind, PadKind::Target);
    EXPECT_EQ(level.CellOf({3, 1}), (engine::Cell{3, 1}));
    // With height 3, row 0 becomes cell row 3 - 1 - 0 = 2. The middle row maps to itself, so the
    // check above would pass even if rows were not flipped; this one would not.
    EXPECT_EQ(level.CellOf({3, 0}), (engine::Cell{3, 2}));  // rows count from the top
    // CentreOf and SquareAt must undo each other, the flip of rows included.
    EXPECT_EQ(level.SquareAt(level.CentreOf({3, 0})), (Square{3, 0}));
    // Zero can stand for a par not given because a file that says par = 0 is refused, as the fault
    // cases below check.
    EXPECT_EQ(level.par, 0);  // not given

    // This text has no gadgets line, so it also shows that the key may be left out.
    const LevelData withPar = ParseLevel(
        "guid = \"7d4c2b1a-9e8f-4a6b-8c5d-3e2f1a0b9c8d\"\nname = \"two-rows\"\ntitle = \"Two "
        "Rows\"\nscheme = 2\npar = 1\n"
        "map = \"\"\"\n#####\n#a.x#\n#####\n\"\"\"\n"
        "[legend]\na = { block = \"draggable\" }\nx = { pad = \"target\" }\n",
        "two-rows.toml", 6);
    EXPECT_EQ(withPar.par, 1);
    EXPECT_EQ(withPar.reference.menuBadge, "") << "no badge unless the file gives one";

    const LevelData withBadge = ParseLevel(
        "guid = \"7d4c2b1a-9e8f-4a6b-8c5d-3e2f1a0b9c8d\"\nname = \"two-rows\"\ntitle = \"Two "
        "Rows\"\nscheme = 2\nbadge = \"challenge\"\n"
        "map = \"\"\"\n#####\n#a.x#\n#####\n\"\"\"\n"
        "[legend]\na = { block = \"draggable\" }\nx = { pad = \"target\" }\n",
        "two-rows.toml", 6);
    // The file gives the bare word; the reference holds it with "badge-" in front.
    EXPECT_EQ(withBadge.reference.menuBadge, "badge-challenge");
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
    // Where the fault is in a key, the map is often a lone '#': the key's fault is the one
    // expected, so the board need not be playable. The unclosed guid string expects just the file
    // and line.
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
        {head + "par = 0\nmap = \"#\"\n", "bad.toml:5:7: 'par' must be a whole number from 1"},
        {head + "par = -3\nmap = \"#\"\n", "bad.toml:5:7: 'par' must be a whole number from 1"},
        {head + "par = 2.5\nmap = \"#\"\n", "bad.toml:5:7: 'par' must be a whole number"},
        {head + "par = \"4\"\nmap = \"#\"\n", "bad.toml:5:7: 'par' must be a whole number"},
        {head + "badge = \"shiny\"\nmap = \"#\"\n",
         "bad.toml:5:9: unknown badge 'shiny' (known: 'new', 'challenge')"},
        {head + "badge = 1\nmap = \"#\"\n", "bad.toml:5:9: unknown badge value"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(RefusedWith(c.text, c.expected));
}

// Hostile or hopeless level texts: each is refused with its exact place and a message
// that shows every character it quotes, whatever its bytes.
TEST(LevelFile, HostileAndHopelessLevelsAreRefusedWhereTheFaultIs) {
    const std::string head =
        "guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"n\"\ntitle = \"T\"\n"
        "scheme = 0\n";
    // The map on lines 6 to 10, its rows on 7 to 9; the legend from line 12.
    auto level = [&](std::string_view row, std::string_view legend, std::string_view gadgets = "") {
        return head + "gadgets = [" + std::string(gadgets) + "]\nmap = \"\"\"\n" +
               std::string(row.size(), '#') + "\n" + std::string(row) + "\n" +
               std::string(row.size(), '#') + "\n\"\"\"\n[legend]\n" + std::string(legend);
    };
    const std::string block = "a = { block = \"draggable\" }\n";
    const std::string target = "x = { pad = \"target\" }\n";
    const std::string wide = "#a" + std::string(22, '.') + "x#";  // 26 squares
    std::string tall = head + "map = \"\"\"\n####\n";
    // Only the first of these rows holds the block and the target; the others are plain floor, so
    // the height is the one thing wrong.
    for (int r = 0; r < 25; ++r)
        tall += r == 0 ? "#ax#\n" : "#..#\n";
    tall += "####\n\"\"\"\n[legend]\n" + block + target;
    // 25 blocks in three rows: the 25th is the third on the last row.
    const std::string crowd = head + "map = \"\"\"\n#############\n#aaaaaaaaaaa#\n#aaaaaaaaaaa#\n" +
                              "#aaax.......#\n#############\n\"\"\"\n[legend]\n" + block + target;
    // The padding is one long TOML comment, which takes the text past 64 KiB. There is no map
    // either, so the size has to be told before the missing key, and with no line or column.
    const std::string padded = head + "# " + std::string(70 * 1024, '-') + "\n";
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {level("#a\\u0000x#", block + target),
         "bad.toml:8:3: U+0000 in the map: maps, circuits and legend keys are drawn with "
         "printable ASCII characters only"},
        {level("#a\xC3\x83x#", block + target),
         "bad.toml:8:3: U+00C3 in the map: maps, circuits and legend keys are drawn with "
         "printable ASCII characters only"},
        {level("#ax#", block + target + "\"\\u0000\" = { pad = \"stop\" }\n", "\"FloorStop\""),
         "bad.toml:14:12: legend key U+0000 must be one printable ASCII character other than "
         "'#', '.' and ' '"},
        {level("#ax#", block + target + "\"\xC3\x83\" = { pad = \"target\" }\n"),
         "bad.toml:14:7: legend key U+00C3 must be one printable ASCII character other than "
         "'#', '.' and ' '"},
        {level("#aAx#", block + target + "A = { pad = \"vortex\", pair = \"\\u0000\" }\n",
               "\"FloorVortex\""),
         "bad.toml:14:30: 'pair' must be one legend key, the other pad's: U+0000 is none"},
        {level("#ax#", block + target + "\"b\\u0000\" = { pad = \"target\" }\n"),
         "bad.toml:14:13: legend key 'b<U+0000>' must be one printable ASCII character"},
        {"guid = \"level-1\"\nname = \"n\"\ntitle = \"T\"\nscheme = 0\nmap = \"#\"\n",
         "bad.toml:1:8: 'guid' must be a GUID such as \"0b6f1c1e-2d7a-4f0e-9a44-6a1d5c3e7b21\""},
        {head + "title2 = 1\n", "bad.toml:5:10: unknown key 'title2'"},
        {level("#a.#", block),
         "bad.toml:6:7: the level has no target, so it can never be solved: place one with pad = "
         "\"target\" (the final level has a quintor instead)"},
        {head + "map = \"\"\"\n###\n###\n\"\"\"\n",
         "bad.toml:5:7: the map has no floor: draw the squares blocks slide on with '.' (or "
         "legend keys) inside the walls"},
        {level("#ax#", "a = { block = \"draggable\", allow = [] }\n" + target),
         "bad.toml:12:36: no block can ever move: every block the player flicks has allow = []; "
         "give one at least one direction"},
        {level("#bx#", "b = { block = \"bot\", heading = 0 }\n" + target, "\"BlockBot\""),
         "bad.toml:6:7: the level has no block for the player to flick: place one with block = "
         "\"draggable\" (bots move only after the player's moves)"},
        {level(wide, block + target),
         "bad.toml:7:25: this map row is 26 squares wide; a level is at most 24 squares wide"},
        {tall, "bad.toml:30:1: the map has 27 rows; a level is at most 24 rows high"},
        {crowd, "bad.toml:9:4: a level holds at most 24 blocks (bots included): this is one more"},
        {padded, "bad.toml: the file is " + std::to_string(padded.size()) +
                     " bytes; a level file is at most 64 KiB"},
    };
    // Play asks for a target and for a block the player can move. Under LevelUse::RuleBoard a
    // board with neither loads, as the drawing tests do, so the cases about unsolvable levels
    // depend on this argument.
    for (const auto& c : cases)
        EXPECT_TRUE(RefusedWith(c.text, c.expected, LevelUse::Play));
}

// A huge board is refused from the shape of its text, before a square of it is made.
TEST(LevelFile, AHugeMapIsRefusedByItsSize) {
    std::string text =
        "guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"n\"\ntitle = \"T\"\n"
        "scheme = 0\nmap = \"\"\"\n";
    // The 200 rows come to 40,200 bytes, below the 64 KiB limit, so the file size is not what
    // refuses this text. Each row is also far too wide, but the height is the fault expected.
    for (int r = 0; r < 200; ++r)
        text += std::string(200, '#') + "\n";
    text += "\"\"\"\n";
    EXPECT_TRUE(RefusedWith(text,
                            "bad.toml:30:1: the map has 200 rows; a level is at most 24 rows high",
                            LevelUse::Play));
}

// The warnings logged while a level loads (it must load).
std::vector<std::string> WarningsOfLoading(const std::string& text, const char* file) {
    // Declared before the capture, whose callback refers to it, so that it is destroyed after the
    // capture.
    std::vector<std::string> warnings;
    engine::log::Capture capture([&](engine::log::Level level, std::string_view line) {
        // The line arrives as a view, so emplace_back makes a string of its own to keep.
        if (level == engine::log::Level::Warning)
            warnings.emplace_back(line);
    });
    // The level itself is dropped. If the text were refused, the exception would leave this helper
    // and fail the calling test.
    ParseLevel(text, file, 6);
    return warnings;
}

// Two vortices on one row with open floor between: leaving the left one going right, a
// block comes back into the right one, and round again. The game would never stop it, so
// the level loads with a warning; with a stop pad or a wall between, it loads without.
TEST(LevelFile, VorticesThatCanSendABlockRoundForEverAreWarnedOf) {
    // The row must be nine characters, to match the walls. The second row always holds an 's', so
    // the legend's stop pad is used even when the row under test has none; an unused legend key
    // would be refused.
    const auto warningsFor = [](std::string_view row) {
        return WarningsOfLoading(
            "guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"n\"\ntitle = \"T\"\n"
            "scheme = 0\ngadgets = [\"FloorVortex\", \"FloorStop\"]\nmap = \"\"\"\n#########\n" +
                std::string(row) +
                "\n#......s#\n#########\n\"\"\"\n[legend]\na = { block = \"draggable\" }\n"
                "x = { pad = \"target\" }\ns = { pad = \"stop\" }\n"
                "V = { pad = \"vortex\", pair = \"W\" }\nW = { pad = \"vortex\", pair = \"V\" }\n",
            "loop.toml");
    };
    EXPECT_EQ(warningsFor("#aV..W.x#"),
              std::vector<std::string>{
                  "loop.toml:8:3: a block that slides left into this vortex can go round the "
                  "vortices for ever, coming back into one it has passed: put a wall or a stop "
                  "pad in its way, or move a vortex off the line"});
    // Here the stop pad or the wall stands between the vortices, so the way from W back to V is
    // broken.
    EXPECT_TRUE(warningsFor("#aV.sW.x#").empty());
    EXPECT_TRUE(warningsFor("#aV#.W.x#").empty());
}

TEST(LevelFile, ACircuitWithoutASwitchIsWarnedOf) {
    const std::vector<std::string> warnings = WarningsOfLoading(
        "guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"n\"\ntitle = \"T\"\n"
        "scheme = 0\nmap = \"\"\"\n#####\n#a.x#\n#####\n\"\"\"\n"
        "circuit = \"\"\"\n#####\n#..+#\n#####\n\"\"\"\n"
        "[legend]\na = { block = \"draggable\" }\nx = { pad = \"target\" }\n",
        "unswitched.toml");
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "unswitched.toml:10:11: the level has a circuit but no switch: no "
                            "switch ever turns off the targets, rotation pads and vortices on it"});
}

TEST(LevelFile, EveryShippedLevelLoads) {
    const GameAssets& assets = ShippedAssets();
    int count = 0;
    // Walks the folder rather than the catalogue, so a level file that the catalogue does not list
    // is loaded as well.
    for (const auto& entry : std::filesystem::directory_iterator(assets.contentFolder / "levels")) {
        EXPECT_NO_THROW(LoadLevelFile(entry.path(), 6)) << entry.path();
        ++count;
    }
    // Without this an empty folder would pass, since the loop would check nothing.
    EXPECT_GE(count, 4);
    // The loads above allow scheme numbers 0 to 5, so there must be at least six colour schemes
    // for those numbers to pick from.
    EXPECT_GE(assets.colorSchemeManager->colorSchemes.size(), 6u);
}

}  // namespace
}  // namespace glissade::testing
