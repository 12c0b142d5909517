/*
 * Turns the raw body of a statistics post into checked figures, or into one reason for refusing
 * it. CheckPost first judges the body as a whole (size, encoding, a closing line end), then walks
 * it line by line: three header lines in fixed order, then the levels. The first fault ends the
 * reading, and the parsed post is handed over at the very end, so a caller never sees half of one.
 */
#include "stats/StatsPost.h"

#include <array>
#include <charconv>
#include <unordered_set>

namespace glissade::stats {

namespace {

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF) holding no control character but the line breaks and tabs of the layout.
bool CleanUtf8(std::string_view text, std::string& reason) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7f) {
                reason =
                    c == 0 ? "the post holds a NUL byte" : "the post holds a control character";
                return false;
            }
            ++p;
            continue;
        }
        int length = 0;
        std::uint32_t code = 0;
        // The lead byte settles the length and gives the code's top bits. 0x80 to 0xBF cannot
        // start a character, 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards would
        // pass U+10FFFF, so they fall through to the refusal.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            reason = "the post is not UTF-8 text";
            return false;
        }
        // Must come before the loop below, which reads up to p[length - 1].
        if (end - p < length) {
            reason = "the post is not UTF-8 text (it ends inside a character)";
            return false;
        }
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                reason = "the post is not UTF-8 text";
                return false;
            }
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Worked through: E2 82 AC gives 0x20AC and passes, E0 80 80 gives 0 and is overlong, F4
        // 90 80 80 gives 0x110000 and is too large. Two-byte forms need no overlong test, since
        // their lead starts at 0xC2. The range 0x80 to 0x9F holds the C1 control characters.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF ||
            (code >= 0x80 && code <= 0x9F)) {
            reason = "the post is not UTF-8 text";
            return false;
        }
        p += length;
    }
    return true;
}

// Lower case is enough, because VersionFourId lowers A to F before it asks.
bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx, in lower case (the game writes lower case; an
// upper-case id is taken in lower case, so that one player is one id).
std::optional<std::string> VersionFourId(std::string_view text) {
    if (text.size() != 36)
        return std::nullopt;
    std::string id(text);
    for (std::size_t i = 0; i < id.size(); ++i) {
        char& c = id[i];
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !IsHex(c))
            return std::nullopt;
    }
    // Index 14 is the version digit and index 19 the variant digit, whose top two bits are 10 in
    // these ids: hence 8, 9, a or b.
    if (id[14] != '4' || (id[19] != '8' && id[19] != '9' && id[19] != 'a' && id[19] != 'b'))
        return std::nullopt;
    return id;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A figure: digits only, 0 to 2^31-1.
bool Figure(std::string_view text, std::int32_t& value) {
    text = Trim(text);
    if (text.empty() || text.size() > 10)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    std::int64_t wide = 0;
    // Ten digits at most fit an int64 with room to spare, so the conversion cannot overflow;
    // 2147483648 is then caught by the range test.
    std::from_chars(text.data(), text.data() + text.size(), wide);
    if (wide > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(wide);
    return true;
}

// "_Key, value"
bool HeaderLine(std::string_view line, std::string_view key, std::string& value) {
    // The comma must follow the key directly: "_User, x" gives "x", while "_Users, x" and "_User ,
    // x" are refused. An empty value is accepted here and left to the caller.
    if (!line.starts_with(key) || line.size() < key.size() + 1 || line[key.size()] != ',')
        return false;
    value = std::string(Trim(line.substr(key.size() + 1)));
    return true;
}

std::string LineReason(std::size_t number, std::string_view what) {
    return "line " + std::to_string(number) + ": " + std::string(what);
}

}  // namespace

bool IsPostContentType(std::string_view type) {
    std::string lower;
    for (const char c : type) {
        // Spaces are dropped wherever they stand, so "Text/Plain; charset=UTF-8" becomes
        // "text/plain;charset=utf-8" and matches. Another charset or a further parameter does not.
        if (c != ' ')
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lower == "text/plain" || lower == "text/plain;charset=utf-8" ||
           lower == "text/plain;charset=\"utf-8\"";
}

PostCheck CheckPost(std::string_view body) {
    PostCheck check;
    if (body.size() > kMaxPostBytes) {
        check.reason = "the post is larger than 64 KiB";
        return check;
    }
    if (!CleanUtf8(body, check.reason))
        return check;
    // Must precede body.back(), which is undefined on an empty view.
    if (body.empty()) {
        check.reason = "the post is empty";
        return check;
    }
    if (body.back() != '\n') {
        check.reason = "the post is cut short (its last line has no line end)";
        return check;
    }

    StatsPost post;
    std::unordered_set<std::string> seen;
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < body.size()) {
        // A line end is always found, since the body's last byte is one; start therefore reaches
        // body.size() and the loop ends.
        const std::size_t end = body.find('\n', start);
        std::string_view line = body.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (number == 1) {
            if (!HeaderLine(line, "_Device", post.device)) {
                check.reason = LineReason(number, "expected '_Device, <model>'");
                return check;
            }
            continue;
        }
        if (number == 2) {
            if (!HeaderLine(line, "_AppVersion", post.appVersion) || post.appVersion.empty()) {
                check.reason = LineReason(number, "expected '_AppVersion, <version>'");
                return check;
            }
            continue;
        }
        if (number == 3) {
            std::string id;
            if (!HeaderLine(line, "_User", id)) {
                check.reason = LineReason(number, "expected '_User, <player id>'");
                return check;
            }
            const std::optional<std::string> player = VersionFourId(id);
            if (!player) {
                check.reason = LineReason(number, "the player id is not a version-4 id");
                return check;
            }
            post.player = *player;
            continue;
        }
        // Blank lines are skipped but still counted, so the number in a reason is the line's place
        // in the post.
        if (Trim(line).empty())
            continue;
        // 'name', starts, moves, seconds, total seconds: the figures from the end, so that
        // the name may hold anything, commas and quotes too.
        std::array<std::int32_t, 4> figures{};
        std::string_view rest = line;
        bool ok = true;
        // For "'a, b', 5, 12, 40, 90" the passes put 90, 40, 12 and 5 into figures[3] down to
        // figures[0] and leave "'a, b'", comma and all.
        for (int i = 3; i >= 0 && ok; --i) {
            const std::size_t comma = rest.rfind(',');
            ok = comma != std::string_view::npos && Figure(rest.substr(comma + 1), figures[i]);
            if (ok)
                rest = rest.substr(0, comma);
        }
        if (!ok) {
            check.reason =
                LineReason(number,
                           "expected 'name', starts, moves, seconds, total seconds (whole numbers "
                           "from 0 to 2147483647)");
            return check;
        }
        rest = Trim(rest);
        // Two quotes and at least one character between them: '' is refused as a name, and so is a
        // lone quote, which would be both front and back.
        if (rest.size() < 3 || rest.front() != '\'' || rest.back() != '\'') {
            check.reason = LineReason(number, "the level name must be in single quotes");
            return check;
        }
        LevelFigures level;
        level.level = std::string(rest.substr(1, rest.size() - 2));
        level.starts = figures[0];
        level.moves = figures[1];
        level.seconds = figures[2];
        level.totalSeconds = figures[3];
        if (level.moves > 0 && level.starts == 0) {
            check.reason = LineReason(number, "a level solved without a start");
            return check;
        }
        if (!seen.insert(level.level).second) {
            check.reason = LineReason(number, "the level '" + level.level + "' comes twice");
            return check;
        }
        post.levels.push_back(std::move(level));
    }
    // A body of one or two good header lines leaves the loop without a fault and is caught here.
    if (number < 3) {
        check.reason = "the post is cut short (it lacks the player id)";
        return check;
    }
    check.post = std::move(post);
    return check;
}

}  // namespace glissade::stats
