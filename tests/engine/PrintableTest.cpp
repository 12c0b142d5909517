#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Printable.h"

namespace {

using namespace std::string_literals;

TEST(Printable, EscapesWhatATerminalWouldActOnOrReorderAndKeepsTheRest) {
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
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"nul\0here"s, "nul\\x00here"},
        {"bell\x07 vt\x0b ff\x0c us\x1f", "bell\\x07 vt\\x0B ff\\x0C us\\x1F"},
        {"del\x7f", "del\\x7F"},
        // terminal escapes: ESC sequences, a title change ended by BEL, the one-byte CSI
        {"\x1b[2J\x1b[31mred", "\\x1B[2J\\x1B[31mred"},
        {"\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},
        {"\u009b31m", "\\u{009B}31m"},
        {"c1 \u0080 to \u009f", "c1 \\u{0080} to \\u{009F}"},
        {"next\u0085line\u2028sep\u2029par", "next\\u{0085}line\\u{2028}sep\\u{2029}par"},
        // bidirectional controls, which would show the rest of a line reordered
        {"level\u202egpj.exe", "level\\u{202E}gpj.exe"},
        {"\u202a\u202b\u202c\u202d", "\\u{202A}\\u{202B}\\u{202C}\\u{202D}"},
        {"\u2066\u2067\u2068\u2069", "\\u{2066}\\u{2067}\\u{2068}\\u{2069}"},
        {"\u200e\u200f\u061c", "\\u{200E}\\u{200F}\\u{061C}"},
        // their neighbours are ordinary text: a zero-width joiner, Arabic letters
        {"zw\u200dj \u0627\u0644", "zw\u200dj \u0627\u0644"},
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
