#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Printable.h"

namespace {

using namespace std::string_literals;

TEST(Printable, ShowsWhatATerminalWouldActOnAndKeepsTheRest) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"SaveGameFile", "SaveGameFile"},
        {"Assembly-CSharp, Version=0.0.0.0", "Assembly-CSharp, Version=0.0.0.0"},
        {"C:\\path\\x1B", "C:\\path\\x1B"},  // a backslash stays; a second pass is a no-op
        {"Niveau \u00e9t\u00e9 \u2605 \u6f22\u5b57 \U0001F600",
         "Niveau \u00e9t\u00e9 \u2605 \u6f22\u5b57 \U0001F600"},
        // line breaks and other controls
        {"a\nb\rc\td", "a\\x0Ab\\x0Dc\\x09d"},
        {"nul\0here"s, "nul\\x00here"},
        {"del\x7f", "del\\x7F"},
        // terminal escapes: ESC sequences, a title change ended by BEL, the one-byte CSI
        {"\x1b[2J\x1b[31mred", "\\x1B[2J\\x1B[31mred"},
        {"\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},
        {"\u009b31m", "U+009B31m"},
        {"next\u0085line\u2028sep\u2029par", "nextU+0085lineU+2028sepU+2029par"},
        // bytes that are not UTF-8: stray, cut short, overlong, surrogate, past U+10FFFF
        {"\xff\xfe", "\\xFF\\xFE"},
        {"\x80x", "\\x80x"},
        {"cut\xe2\x98", "cut\\xE2\\x98"},
        {"\xc0\xaf", "\\xC0\\xAF"},
        {"\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"\xe2\x98\x85\xff\xe2\x98\x85", "\u2605\\xFF\u2605"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Printable(c.text), c.shown) << c.text;
        EXPECT_EQ(engine::Printable(engine::Printable(c.text)), c.shown) << c.text;
    }
}

}  // namespace
