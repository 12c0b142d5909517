#pragma once

#include <string>
#include <string_view>

namespace engine {

// `text` made safe to show on one line of a log or a terminal: control characters, DEL,
// the escape character and bytes that are not UTF-8 appear as \xNN, control characters and
// line breaks beyond ASCII as U+XXXX. Printable UTF-8 (and the backslash) stay as they are,
// so what comes out is unchanged by a second pass.
std::string Printable(std::string_view text);

}  // namespace engine
