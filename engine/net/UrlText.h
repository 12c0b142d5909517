#pragma once

#include <string>
#include <string_view>

namespace engine::net {

// A web address as it may be shown in a message: a user name and password written into
// it ("https://user:secret@host/...") become "***" ("https://***@host/..."), so a log line
// never carries them. Text without a scheme is read the same way up to its first '/'.
std::string WithoutCredentials(std::string_view url);

// The user name and password part of a web address, "user:secret", as written; empty
// when it has none.
std::string_view Credentials(std::string_view url);

}  // namespace engine::net
