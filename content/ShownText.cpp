/*
 * Writes any bytes as printable ASCII: printable characters stay, other code points become U+
 * numbers and stray bytes become hex. Decode steps through the text and both public functions
 * build on it.
 */
#include "content/ShownText.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>

namespace glissade {

namespace {

// The code point whose UTF-8 sequence starts at `at`, moving `at` past it; nothing (and
// one byte on) for a byte that starts no whole sequence.
std::optional<char32_t> Decode(std::string_view text, std::size_t& at) {
    // Needs `at` inside the text. Without the cast, a signed char such as 0xC3 would be negative
    // and pass as ASCII.
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    int more = 0;
    char32_t point = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        point = lead & 0x07;
    } else {
        return std::nullopt;
    }
    const std::size_t start = at;
    for (int i = 0; i < more; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            // Goes back to just after the lead, so the bytes that follow are read on their own.
            at = start;
            return std::nullopt;
        }
        // Each further byte adds six bits: C3 A9 gives 3, then 0xE9.
        point = point << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return point;
}

std::string CodePoint(char32_t point) {
    return fmt::format("U+{:04X}", static_cast<std::uint32_t>(point));
}

}  // namespace

bool IsPrintableAscii(char c) {
    return c >= ' ' && c <= '~';
}

std::string Shown(std::string_view text) {
    std::size_t at = 0;
    if (!text.empty() && !IsPrintableAscii(text[0])) {
        std::size_t end = 0;
        const auto point = Decode(text, end);
        // A lone unprintable character is shown without quotes, as U+00E9; a lone stray byte goes
        // on to the loop.
        if (point && end == text.size())
            return CodePoint(*point);
    }
    std::string shown = "'";
    while (at < text.size()) {
        const std::size_t start = at;
        const auto point = Decode(text, at);
        if (!point)
            shown += fmt::format("<0x{:02X}>", static_cast<unsigned char>(text[start]));
        else if (*point < 0x80 && IsPrintableAscii(static_cast<char>(*point)))
            shown += static_cast<char>(*point);
        else
            shown += "<" + CodePoint(*point) + ">";
    }
    return shown + "'";
}

std::string ShownCharacterAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    // Called only to move `end`, which advances even on a stray byte.
    Decode(text, end);
    return Shown(text.substr(at, end - at));
}

}  // namespace glissade
