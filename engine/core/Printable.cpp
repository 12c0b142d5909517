#include "engine/core/Printable.h"

#include <fmt/format.h>

#include <cstdint>

namespace engine {

namespace {

// The length of the well-formed UTF-8 sequence at `at` and its code point, or 0 when the
// byte there starts none (a stray continuation, an overlong form, a surrogate, past
// U+10FFFF, or cut short).
std::size_t Sequence(std::string_view text, std::size_t at, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80;  // the range the second byte must fall in
    std::uint8_t high = 0xBF;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        if (lead == 0xE0)
            low = 0xA0;  // overlong
        if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        if (lead == 0xF0)
            low = 0x90;  // overlong
        if (lead == 0xF4)
            high = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t b = byte(i);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF))
            return 0;
        code = code << 6 | (b & 0x3Fu);
    }
    return length;
}

// Characters a terminal acts on instead of showing, and those that turn the order in which
// the rest of a line is shown.
bool Shown(char32_t code) {
    if (code < 0x20 || code == 0x7F)
        return false;
    if (code >= 0x80 && code <= 0x9F)  // C1 controls, among them a one-byte terminal CSI
        return false;
    if (code == 0x2028 || code == 0x2029)  // line and paragraph separators
        return false;
    if (code == 0x061C || code == 0x200E || code == 0x200F)  // direction marks
        return false;
    if ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069))
        return false;  // direction embeddings, overrides and isolates
    return true;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const std::size_t length = Sequence(text, at, code);
        if (length == 0) {
            out += fmt::format("\\x{:02X}", static_cast<std::uint8_t>(text[at]));
            ++at;
            continue;
        }
        if (Shown(code))
            out.append(text.substr(at, length));
        else if (code == '\n')
            out += "\\n";
        else if (code == '\t')
            out += "\\t";
        else if (code == '\r')
            out += "\\r";
        else if (code < 0x80)
            out += fmt::format("\\x{:02X}", static_cast<unsigned>(code));
        else
            out += fmt::format("\\u{{{:04X}}}", static_cast<unsigned>(code));
        at += length;
    }
    return out;
}

}  // namespace engine
