/*
 * Round-trip tests for the text form of a level: a LevelData goes through WriteLevelText, the text
 * goes through ParseLevel, and SameLevel compares what comes back with what went in. The levels
 * are the shipped files, small boards written as TOML under a shared header, and one board filled
 * in by hand up to the limits on pads and blocks. The written text goes into the failure messages,
 * so a line that does not parse can be read there. The 6 given to ParseLevel is the number of
 * colour schemes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Catalogue.h"
#include "content/ContentError.h"
#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "content/LevelLimits.h"
#include "content/LevelText.h"
#include "tests/support/LevelCompare.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// The catalogue gives the names and their order; each name leads to its own file in the levels
// folder.
std::vector<LevelData> ShippedLevels() {
    std::vector<LevelData> levels;
    for (const SceneReference& ref : LoadCatalogue(DefaultContentFolder(), 6).levels)
        levels.push_back(
            LoadLevelFile(DefaultContentFolder() / "levels" / (ref.levelName + ".toml"), 6));
    return levels;
}

TEST(LevelText, EveryShippedLevelReadsBackAsTheSameLevel) {
    const std::vector<LevelData> levels = ShippedLevels();
    // Without this, an empty or cut-short catalogue would let the loop below pass with little or
    // nothing checked.
    ASSERT_GT(levels.size(), 100u);
    for (const LevelData& level : levels) {
        const std::string text = WriteLevelText(level);
        LevelData again;
        // ASSERT leaves the test when the parse throws, so the checks below never compare against
        // an `again` that was not filled.
        ASSERT_NO_THROW(again = ParseLevel(text, "again.toml", 6)) << text;
        EXPECT_TRUE(SameLevel(level, again)) << text;
        EXPECT_EQ(again.reference.guid, level.reference.guid);
        EXPECT_EQ(again.reference.levelName, level.reference.levelName);
        EXPECT_EQ(again.reference.menuBadge, level.reference.menuBadge);
        // Writing the reread level must give the same text, which catches a change of key or order
        // that still describes the same level.
        EXPECT_EQ(WriteLevelText(again), text) << "the text is canonical";
    }
}

// Holds top-level keys alone. Each body adds its own (gadgets, par, map, circuit) before its
// [legend], because in TOML a key after that heading would belong to the legend table.
const char* kHead =
    "guid = \"0c9a7e21-4d3b-4f5a-8e6c-2b1d9f7a3c54\"\nname = \"test\"\ntitle = \"Test\"\n"
    "scheme = 1\n";

// Boards that use every setting a legend has, each written and read back.
TEST(LevelText, EverySettingReadsBack) {
    struct Case {
        const char* what;
        std::string body;
    };
    // In the circuit board, TOML drops the newline right after the opening quotes, so the second
    // newline draws a blank row 0 in both layers. The '+' of row 1 then stands at column 4, over a
    // '#' of the map, and those of row 2 cover the switch at column 4 and the target at column 5.
    const std::vector<Case> cases = {
        {"bots with turns and orders, painters, counts and polarity",
         "gadgets = [\"BlockBot\", \"BlockPainter\", \"BlockLimited\", \"BlockMergeable\", "
         "\"BlockDiagonal\"]\npar = 3\n"
         "map = \"\"\"\n#######\n#a.b.x#\n#L.M.y#\n#c...z#\n#######\n\"\"\"\n[legend]\n"
         "a = { block = \"draggable\", allow = [\"up\", \"down-left\"], count = 3, "
         "polarity = \"+\" }\n"
         "b = { block = \"draggable\", allow = [], polarity = \"-\", painter = true }\n"
         "c = { block = \"draggable\" }\n"
         "L = { block = \"bot\", heading = -90, turn = 135, order = 2 }\n"
         "M = { block = \"bot\", heading = 45, painter = true }\n"
         "x = { pad = \"target\" }\ny = { pad = \"target\" }\nz = { pad = \"target\" }\n"},
        {"rotation pads, stop pads, zappers, pairs and a block on a pad",
         "gadgets = [\"FloorRotateStopping\", \"FloorRotateNonStopping\", \"FloorStop\", "
         "\"BlockZapper\", \"FloorVortex\", \"FloorCloner\"]\n"
         "map = \"\"\"\n########\n#a.r.s.#\n#V.W.c.#\n#C.D.zx#\n########\n\"\"\"\n[legend]\n"
         "a = { block = \"draggable\", pad = \"target\" }\n"
         "r = { pad = \"rotate\", rotate = -315, stopping = true }\n"
         "c = { pad = \"rotate\", rotate = 90 }\n"
         "s = { pad = \"stop\" }\nz = { pad = \"zapper\" }\nx = { pad = \"target\" }\n"
         "V = { pad = \"vortex\", pair = \"W\" }\nW = { pad = \"vortex\", pair = \"V\" }\n"
         "C = { pad = \"cloner\", pair = \"D\" }\nD = { pad = \"cloner\", pair = \"C\" }\n"},
        {"a circuit with a wire on a wall, and outside squares around the board",
         "gadgets = [\"FloorSwitch\"]\n"
         "map = \"\"\"\n\n  #####\n  #aSx#\n  #####\n\"\"\"\n"
         "circuit = \"\"\"\n\n  ##+##\n  #.++#\n  #####\n\"\"\"\n[legend]\n"
         "a = { block = \"draggable\" }\nS = { pad = \"switch\" }\nx = { pad = \"target\" }\n"},
        {"the final curtain",
         "gadgets = [\"Quintor\"]\n"
         "map = \"\"\"\n#####\n#aQ.#\n#zcz#\n#####\n\"\"\"\n[legend]\n"
         "a = { block = \"draggable\" }\nQ = { pad = \"quintor\" }\n"
         "z = { pad = \"zapper\", curtain = true }\n"
         "c = { block = \"draggable\", pad = \"zapper\", curtain = true }\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelData level = ParseLevel(std::string(kHead) + c.body, "case.toml", 6);
        const std::string text = WriteLevelText(level);
        LevelData again;
        ASSERT_NO_THROW(again = ParseLevel(text, "again.toml", 6)) << text;
        EXPECT_TRUE(SameLevel(level, again)) << text;
    }
}

// The text follows the level, not the file it came from: comments, key names, legend order
// and spacing make no difference, and a title needs its quotes and line breaks escaped.
TEST(LevelText, TheTextIsTheLevelsAlone) {
    const std::string first = std::string(kHead) +
                              "# a comment\nmap = \"\"\"\n######\n#a.bx#\n######\n\"\"\"\n"
                              "[legend]\nx = { pad = \"target\" }\na = { block = \"draggable\" }\n"
                              "b = { block = \"draggable\" }\n";
    // The same board as `first`, but with a literal string, blanks after the top row, and other
    // key names in another order.
    const std::string second = std::string(kHead) +
                               "map = '''\n######   \n#Q.Rt#\n######\n'''\n[legend]\n"
                               "Q = {block=\"draggable\"}\nR={ block = \"draggable\" }\n"
                               "t = { pad = \"target\" }\n";
    const std::string a = WriteLevelText(ParseLevel(first, "a.toml", 6));
    EXPECT_EQ(a, WriteLevelText(ParseLevel(second, "b.toml", 6)));
    // Keys are given afresh by kind of square: in "#a.bx#" both blocks become 'a', and the target,
    // the second kind, becomes 'b'.
    EXPECT_NE(a.find("#a.ab#"), std::string::npos) << "like blocks share a key:\n" << a;

    LevelData titled = ParseLevel(first, "a.toml", 6);
    // The bytes C3 A9 are one accented letter in UTF-8. The escape "\xA9t" ends before the 't',
    // which is no hex digit.
    titled.reference.levelTitle = "Say \"hi\"\\ \xC3\xA9t\xC3\xA9\n";
    const LevelData again = ParseLevel(WriteLevelText(titled), "t.toml", 6);
    EXPECT_EQ(again.reference.levelTitle, titled.reference.levelTitle);
}

// A board with as many kinds of square as a level may hold (every pad of a pair is a kind of
// its own) runs past the letters and digits into the signs, and still reads back.
TEST(LevelText, ManyKindsOfSquareUseSignsForKeys) {
    // The small level supplies a valid header; its board is replaced piece by piece below.
    LevelData level = ParseLevel(std::string(kHead) +
                                     "map = \"\"\"\n#####\n#a.x#\n#####\n\"\"\"\n[legend]\n"
                                     "a = { block = \"draggable\" }\nx = { pad = \"target\" }\n",
                                 "small.toml", 6);
    // Inside the border this leaves 22 by 8 = 176 squares, which must be enough for every pad and
    // block, as each gets a square to itself.
    level.width = 24;
    level.height = 10;
    level.walls.clear();
    level.floor.clear();
    level.blocks.clear();
    level.pads.clear();
    for (int r = 0; r < level.height; ++r) {
        for (int c = 0; c < level.width; ++c) {
            const bool edge = r == 0 || r == level.height - 1 || c == 0 || c == level.width - 1;
            (edge ? level.walls : level.floor).push_back({c, r});
        }
    }
    level.reference.puzzleGadgets = {PuzzleGadget::FloorCloner, PuzzleGadget::FloorStop,
                                     PuzzleGadget::BlockLimited};
    // Fills the inside row by row: 0 is (1, 1), 21 is (22, 1) and 22 is (1, 2).
    const auto squareOf = [](int i) { return Square{1 + i % 22, 1 + i / 22}; };
    for (int i = 0; i < kMaxLevelPads; ++i) {
        LevelPadEntry pad;
        pad.square = squareOf(i);
        if (i == 0) {
            pad.kind = PadKind::Target;
        } else if (i == 1) {
            pad.kind = PadKind::Stop;
        } else {
            // From index 2 on, neighbours name each other: 2 with 3, 4 with 5. This needs an even
            // kMaxLevelPads, or the last cloner would name a square with no pad.
            pad.kind = PadKind::Cloner;
            pad.pair = squareOf(i % 2 == 0 ? i + 1 : i - 1);
        }
        level.pads.push_back(pad);
    }
    for (int i = 0; i < kMaxLevelBlocks; ++i) {
        LevelBlockEntry block;
        // Starts just past the last pad, so no block shares a square with one.
        block.square = squareOf(kMaxLevelPads + i);
        // Counts run from 1 to 9, and each run of nine differs in its directions: block 10 has
        // count 2 and no up, block 20 has count 3 and no left. Kinds repeat only from block 27 on.
        block.count = 1 + i % 9;
        block.allow.up = i / 9 != 1;
        block.allow.left = i / 9 != 2;
        level.blocks.push_back(block);
    }
    const std::string text = WriteLevelText(level);
    LevelData again;
    ASSERT_NO_THROW(again = ParseLevel(text, "many.toml", 6)) << text;
    EXPECT_TRUE(SameLevel(level, again)) << text;
    // A sign is no bare key in TOML, so it has to be written in quotes.
    EXPECT_NE(text.find("\"!\" = {"), std::string::npos) << text;
}

}  // namespace
}  // namespace glissade::testing
