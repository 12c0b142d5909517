#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "engine/net/ReportTransport.h"

namespace platform::net {

// Whether `address` is a bare mail address that cannot change the SMTP dialogue or the
// mail's headers: something@something, no spaces, no control characters, no angle brackets.
bool IsPlainAddress(std::string_view address);

// The subject as one header value: control characters (a line break most of all, which
// would start a header of its own) become spaces; text that is not plain ASCII, or is
// long, becomes encoded words folded onto lines of their own.
std::string SubjectHeader(std::string_view subject);

// The body in quoted-printable with CRLF line ends, so that any text, long lines and
// UTF-8 included, passes every mail server unchanged.
std::string QuotedPrintable(std::string_view text);

// The whole mail as sent after DATA: the headers, an empty line and the body.
std::string ComposeMail(const engine::net::MailMessage& mail,
                        std::chrono::system_clock::time_point now);

}  // namespace platform::net
