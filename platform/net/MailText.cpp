/*
 * Turns a mail message into the text sent over SMTP. ComposeMail writes the headers, passes the
 * subject through SubjectHeader and the body through QuotedPrintable, and ends its lines with
 * CRLF. The addresses are written as given, so they must have passed IsPlainAddress before.
 */
#include "platform/net/MailText.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <ctime>

namespace platform::net {

namespace {

// RFC 5322 wants lines of at most 78 characters where it can have them.
constexpr std::size_t kLineLimit = 76;
// Bytes of text per encoded word, so that "=?UTF-8?B?...?=" stays within 75 characters.
constexpr std::size_t kEncodedWordBytes = 45;
// Plain ASCII subjects longer than this are folded as encoded words.
constexpr std::size_t kPlainSubjectLimit = 900;

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// Three bytes give four digits; one or two left over are padded with '=' to a full four, so "M"
// becomes "TQ==" and "Ma" becomes "TWE=".
std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as a sum because size() - 2 would wrap round for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[v >> 18 & 63];
        out += kDigits[v >> 12 & 63];
        out += kDigits[v >> 6 & 63];
        out += kDigits[v & 63];
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += kDigits[v >> 18 & 63];
        out += kDigits[v >> 12 & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kDigits[v >> 18 & 63];
        out += kDigits[v >> 12 & 63];
        out += kDigits[v >> 6 & 63];
        out += '=';
    }
    return out;
}

// Where a piece of at most `limit` bytes of `text` from `start` may end without cutting a
// UTF-8 sequence in two (continuation bytes are 10xxxxxx).
std::size_t PieceEnd(std::string_view text, std::size_t start, std::size_t limit) {
    std::size_t end = std::min(text.size(), start + limit);
    if (end == text.size())
        return end;
    // With a limit of 45 and a two-byte letter at bytes 44 and 45, text[45] is a continuation
    // byte, so the piece ends at 44 and the letter opens the next one.
    std::size_t back = end;
    while (back > start && (static_cast<unsigned char>(text[back]) & 0xC0) == 0x80)
        --back;
    // Continuation bytes all the way back to start give the full limit instead, so a piece is
    // never empty and the loop in SubjectHeader always advances.
    return back > start ? back : end;
}

std::string DateHeader(std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // Fixed tables keep the names English, as mail dates need, whatever the process's locale.
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                         "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return fmt::format("{}, {:02} {} {} {:02}:{:02}:{:02} +0000", kDays[utc.tm_wday], utc.tm_mday,
                       kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                       utc.tm_sec);
}

}  // namespace

// Checks the shape only: "a@b" passes, while "@b" and "a@" do not.
bool IsPlainAddress(std::string_view address) {
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size())
        return false;
    for (const char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsControl(c) || c == ' ' || c == '<' || c == '>' || c == ',' || c == ';')
            return false;
    }
    return true;
}

std::string SubjectHeader(std::string_view subject) {
    std::string clean;
    bool plain = true;
    for (const char ch : subject) {
        const auto c = static_cast<unsigned char>(ch);
        clean += IsControl(c) ? ' ' : ch;
        plain = plain && c < 0x80;
    }
    // One byte outside ASCII sends the whole subject through encoded words, not just the part
    // around it.
    if (plain && clean.size() <= kPlainSubjectLimit)
        return clean;
    std::string header;
    for (std::size_t start = 0; start < clean.size();) {
        const std::size_t end = PieceEnd(clean, start, kEncodedWordBytes);
        // The space after the line break marks a continued header line. Decoders drop white space
        // between encoded words, so the pieces join without a gap.
        if (!header.empty())
            header += "\r\n ";
        // 45 bytes become 60 digits, which with the 12 characters of the frame make 72.
        header += "=?UTF-8?B?" + Base64(std::string_view(clean).substr(start, end - start)) + "?=";
        start = end;
    }
    return header;
}

std::string QuotedPrintable(std::string_view text) {
    std::string out;
    std::size_t column = 0;
    std::size_t lineStart = 0;
    // A text that ends in a newline leaves lineStart equal to size(); one more pass over an empty
    // last line then leaves through the break. An empty text goes the same way.
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        const bool lastLine = lineEnd == std::string_view::npos;
        if (lastLine)
            lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // A CRLF counts as one line end, while a CR elsewhere in a line is escaped as =0D.
        if (!lastLine && line.ends_with('\r'))
            line.remove_suffix(1);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            const bool atEnd = i + 1 == line.size();
            // Built whole before the length check, so that a soft break never splits an escape: at
            // column 73 three characters would reach 76, over the 75 allowed, and move to the next
            // line together. A space or tab that ends a line is escaped because servers may strip
            // it there.
            std::string piece;
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !atEnd))
                piece = static_cast<char>(c);
            else
                piece = fmt::format("={:02X}", c);
            // A soft break ("=" at the end) keeps each line within the limit.
            if (column + piece.size() > kLineLimit - 1) {
                out += "=\r\n";
                column = 0;
            }
            out += piece;
            column += piece.size();
        }
        if (lastLine)
            break;
        out += "\r\n";
        column = 0;
        lineStart = lineEnd + 1;
    }
    return out;
}

std::string ComposeMail(const engine::net::MailMessage& mail,
                        std::chrono::system_clock::time_point now) {
    std::string text;
    text += "Date: " + DateHeader(now) + "\r\n";
    text += "From: <" + mail.from + ">\r\n";
    text += "To: <" + mail.to + ">\r\n";
    text += "Subject: " + SubjectHeader(mail.subject) + "\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/plain; charset=utf-8\r\n";
    text += "Content-Transfer-Encoding: quoted-printable\r\n";
    text += "\r\n";
    text += QuotedPrintable(mail.body);
    // An empty body already ends in the blank line's CRLF, so nothing is added for it.
    if (!text.ends_with("\r\n"))
        text += "\r\n";
    return text;
}

}  // namespace platform::net
