#pragma once

#include <string>
#include <string_view>

namespace engine {

// `text` made safe to show on one line of a log, a terminal or a mail: what a terminal would
// act on, or what would turn the order in which the rest of the line is shown, appears as
// an escape. A line break, tab and carriage return are \n, \t and \r; the other control
// characters, DEL and bytes that are not UTF-8 are \xNN; C1 controls (U+0080 to U+009F), the
// line and paragraph separators and the bidirectional controls (U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069) are \u{NNNN}. Printable UTF-8 (and the backslash)
// stay as they are, so what comes out is unchanged by a second pass.
std::string Printable(std::string_view text);

}  // namespace engine
