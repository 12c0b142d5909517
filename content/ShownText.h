#pragma once

// Text from a data file, made safe to show in a message: a NUL would cut the message short
// and a stray byte of a UTF-8 sequence would show as garbage.

#include <cstddef>
#include <string>
#include <string_view>

namespace glissade {

// Printable ASCII: a space, letters, digits and signs.
bool IsPrintableAscii(char c);

// A text as a message quotes it: 'ab' when every character is printable ASCII. A single
// other character shows as its code point, U+00C3; within a longer text each one shows as
// <U+00C3>, and a byte that is not UTF-8 as <0xC3>.
std::string Shown(std::string_view text);

// The character (code point) that starts at byte `at`, shown as above.
std::string ShownCharacterAt(std::string_view text, std::size_t at);

}  // namespace glissade
