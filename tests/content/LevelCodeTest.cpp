/*
 * Tests the text codes that carry a whole level, mainly by round trip: a level is loaded from the
 * shipped content, encoded, decoded and compared. Fixed codes pin the format, and size limits keep
 * a code short enough to share. The refusal tests damage a good code, wrap a hand-made body, or
 * encode a broken level, then read the decoder's message through RefusalOf. The decoder reports
 * bad input by throwing ContentError, and the tests depend on the wording of its messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "content/Catalogue.h"
#include "content/ContentError.h"
#include "content/GameAssets.h"
#include "content/LevelCode.h"
#include "content/LevelFile.h"
#include "content/LevelText.h"
#include "tests/support/LevelCompare.h"
#include "tests/support/TwelveSquareBoard.h"

namespace glissade::testing {
namespace {

// Follows the catalogue, so a level file that is not listed there is not tested. The same 6 goes
// to each load and decode in these tests; under it, the bad-scheme test expects the range 0 to 5.
std::vector<LevelData> ShippedLevels() {
    std::vector<LevelData> levels;
    for (const SceneReference& ref : LoadCatalogue(DefaultContentFolder(), 6).levels)
        levels.push_back(
            LoadLevelFile(DefaultContentFolder() / "levels" / (ref.levelName + ".toml"), 6));
    return levels;
}

// Takes the file's name without its extension: "finale" loads levels/finale.toml.
LevelData Shipped(const std::string& name) {
    return LoadLevelFile(DefaultContentFolder() / "levels" / (name + ".toml"), 6);
}

// The message a code is refused with, or "" when it is taken.
std::string RefusalOf(std::string_view code) {
    // Catches ContentError alone, so any other exception escapes and fails the test. The decoded
    // level is dropped; only acceptance or the message matters.
    try {
        DecodeLevelCode(code, 6);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(LevelCode, EveryShippedLevelComesBackFromItsCode) {
    const std::vector<LevelData> levels = ShippedLevels();
    // Without this, an empty or shortened catalogue would let the loop below pass having checked
    // little or nothing.
    ASSERT_GT(levels.size(), 100u);
    for (const LevelData& level : levels) {
        const std::string code = EncodeLevelCode(level);
        LevelData back;
        // The level is declared outside the macro because the checks below still need it after the
        // decode.
        ASSERT_NO_THROW(back = DecodeLevelCode(code, 6)) << level.reference.levelName;
        EXPECT_TRUE(SameLevel(level, back));
        EXPECT_EQ(back.reference.levelName, level.reference.levelName);
        EXPECT_EQ(EncodeLevelCode(back), code) << "one level, one code";
        // Compares the guids of two decodes of one code with each other, not with the guid of the
        // shipped level.
        EXPECT_EQ(DecodeLevelCode(code, 6).reference.guid, back.reference.guid)
            << "the same code is the same level";
        EXPECT_LE(code.size(), 160u) << level.reference.levelName << " " << code;
    }
}

// A change of the format changes these, and must come with a new version character.
TEST(LevelCode, CodesOfSomeLevelsStayAsTheyWere) {
    struct Case {
        const char* level;
        const char* code;
    };
    // Only the encoder is compared here, character for character. The adjacent string pieces of
    // grand-tour join into one code.
    const Case cases[] = {
        {"first-flick", "1HgkDAAEAC0ZpcnN0IEZsaWNrAAAA_AEAAQAADwEGAA9DrxE"},
        {"grand-tour",
         "1PwgKABDgFgpHcmFuZCBUb3VyAAEAfH4ebn54fl4AATAQEBAwICAAAAADAwFSBwQFFwhVBQIECAAJBQQVACEFAgBO"
         "cbk"},
        {"finale",
         "1OQoIAQiIIAZGaW5hbGUAAABA4J9__vnnHwB_AwEADxgADyEADwoABxIBISIiIiMiJCIlIiYiJyIoIqiQvKg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeLevelCode(Shipped(c.level)), c.code) << c.level;
}

TEST(LevelCode, ATwelveSquareBoardFitsAChatMessage) {
    const LevelData board = TwelveSquareBoard();
    const std::string code = EncodeLevelCode(board);
    // Printed for a person to read or paste; the check is the limit below.
    std::cout << "code of the 12 x 12 board, " << code.size() << " characters: " << code << "\n";
    EXPECT_LE(code.size(), 160u);
    EXPECT_TRUE(SameLevel(board, DecodeLevelCode(code, 6)));
    // The longest code is only reported here, since the round-trip test already holds shipped
    // levels to 160 characters. On a tie the first level found keeps its place.
    std::size_t largest = 0;
    std::string largestName;
    for (const LevelData& level : ShippedLevels()) {
        const std::size_t size = EncodeLevelCode(level).size();
        if (size > largest) {
            largest = size;
            largestName = level.reference.levelName;
        }
    }
    std::cout << "longest code of a shipped level: " << largestName << ", " << largest
              << " characters\n";
}

// Whatever comes in, one message of what is wrong, and nothing else.
TEST(LevelCode, BadCodesAreRefusedWithOneClearMessage) {
    const std::string good = EncodeLevelCode(Shipped("grand-tour"));
    std::string changed = good;
    // Picks a replacement that is sure to differ: writing 'A' over an 'A' would leave the code
    // good.
    changed[good.size() / 2] = changed[good.size() / 2] == 'A' ? 'B' : 'A';
    // The first two bytes are the board's sides, as the expected messages show. Wrapping these
    // bodies gets them past the length and checksum checks, so the refusal comes from the board
    // size.
    const std::vector<std::uint8_t> huge = {30, 30, 0, 0, 0, 0, 0, 0};
    const std::vector<std::uint8_t> tiny = {2, 2, 0, 0, 0, 0, 0, 0};
    struct Case {
        std::string code;
        std::string message;
    };
    // Each message is the start of the expected refusal, without its "level code: " prefix. The
    // cases cover the stages of reading: empty or overlong text, a foreign character, the version,
    // the length, the checksum, then the body.
    const std::vector<Case> cases = {
        {"", "there is no level code here"},
        {"   \n", "there is no level code here"},
        {std::string(5000, 'A'), "this is too long to be a level code (5000 characters"},
        {"1abc$def", "this is not a level code: it holds '$'"},
        {"hello", "this is not a level code: a code starts with its version"},
        {"7" + good.substr(1), "this level code is of version 7, from a newer Glissade"},
        {good.substr(0, good.size() - 6), "the code is cut short"},
        {good.substr(0, 3), "the code is cut short"},
        {"1__9_", "the code is damaged: it claims a length no level's code has"},
        {good + "AAAA", "the code is damaged: it runs on past its end"},
        {good + "A", "the code is damaged: it runs on past its end"},
        {changed, "the code is damaged: its checksum does not match"},
        {WrapLevelCodeBody(huge),
         "the code's board is 30 x 30 squares; a level is at most 24 x 24"},
        {WrapLevelCodeBody(tiny), "the code is damaged: its board is 2 x 2 squares"},
        {WrapLevelCodeBody({5, 5, 0}), "the code is damaged: it ends in the middle of the level"},
    };
    for (const Case& c : cases) {
        const std::string refusal = RefusalOf(c.code);
        // rfind with position 0 matches only at the start, so this is a prefix test and the rest
        // of the message may vary.
        EXPECT_EQ(refusal.rfind("level code: " + c.message, 0), 0u)
            << "code: " << c.code.substr(0, 80) << "\ngot: " << refusal;
    }
}

// A code whose checksum holds may still carry a board the game must not build: it meets the
// same checks as a level file.
TEST(LevelCode, AWellFormedCodeOfABadLevelIsRefused) {
    // Stays unchanged; each bad level below is a separate copy with one defect, so each refusal
    // has one cause.
    LevelData level = Shipped("first-flick");
    // The map's edge taken away: the floor is open to the outside.
    LevelData open = level;
    const auto edge = std::find(open.walls.begin(), open.walls.end(), Square{0, 1});
    // Erasing the end iterator is undefined, so the test stops here if first-flick no longer has a
    // wall on this square.
    ASSERT_NE(edge, open.walls.end());
    open.walls.erase(edge);
    // The square moves from walls to floor; erasing the wall alone would leave it in neither list.
    open.floor.insert(open.floor.begin(), Square{0, 1});
    // The encoder has to write a bad level without complaint, as it runs outside RefusalOf's try
    // block. The refusal must come from decoding.
    EXPECT_NE(RefusalOf(EncodeLevelCode(open)).find("cannot be played: this floor square is open"),
              std::string::npos)
        << RefusalOf(EncodeLevelCode(open));
    LevelData noTarget = level;
    noTarget.pads.clear();
    EXPECT_NE(
        RefusalOf(EncodeLevelCode(noTarget)).find("cannot be played: the level has no target"),
        std::string::npos);
    LevelData scheme = level;
    scheme.reference.colorSchemeIndex = 9;
    EXPECT_NE(RefusalOf(EncodeLevelCode(scheme)).find("'scheme' must be from 0 to 5"),
              std::string::npos);
    // The code is taken from a link to the page, and with spaces around it.
    const std::string code = EncodeLevelCode(level);
    // Decoding the unchanged level also shows that the refusals above come from the edits and not
    // from the level itself.
    EXPECT_TRUE(SameLevel(
        level, DecodeLevelCode(" https://example.org/glissade/#level=" + code + "\n", 6)));
}

// Every code cut short anywhere, and every character changed to every other, is refused
// without a crash and never read as some other level.
TEST(LevelCode, NoChangeToACodeGoesUnnoticed) {
    const std::string good = EncodeLevelCode(Shipped("grand-tour"));
    // Runs from the empty string up to one character short of the full code.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_NE(RefusalOf(good.substr(0, cut)), "") << cut;
    // The 64 characters of URL-safe base64. Characters outside it are refused by another check,
    // which the '$' case covers.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    // Starts at 1 because position 0 holds the version character, which the table of bad codes
    // tests separately.
    for (std::size_t i = 1; i < good.size(); ++i) {
        for (const char c : alphabet) {
            // The original character would rebuild the good code, which is accepted, so each
            // position gets 63 changes.
            if (c == good[i])
                continue;
            std::string changed = good;
            changed[i] = c;
            const std::string refusal = RefusalOf(changed);
            // Any message will do: depending on the position, a change may upset the length or the
            // checksum.
            EXPECT_NE(refusal, "") << changed;
        }
    }
}

}  // namespace
}  // namespace glissade::testing
