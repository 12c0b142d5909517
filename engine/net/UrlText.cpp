#include "engine/net/UrlText.h"

#include <algorithm>
#include <optional>

namespace engine::net {

namespace {

struct UserPart {
    std::size_t begin = 0;  // just after the scheme's "//"
    std::size_t at = 0;     // the '@' that ends it
};

// The user name and password part of `url`: after the scheme's "//", up to the last '@'
// before the path, the query or the fragment.
std::optional<UserPart> UserPartOf(std::string_view url) {
    const std::size_t scheme = url.find("://");
    UserPart part;
    part.begin = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t end = std::min(url.find_first_of("/?#", part.begin), url.size());
    part.at = url.substr(0, end).rfind('@');
    if (part.at == std::string_view::npos || part.at < part.begin)
        return std::nullopt;
    return part;
}

}  // namespace

std::string_view Credentials(std::string_view url) {
    const std::optional<UserPart> part = UserPartOf(url);
    return part ? url.substr(part->begin, part->at - part->begin) : std::string_view();
}

std::string WithoutCredentials(std::string_view url) {
    const std::optional<UserPart> part = UserPartOf(url);
    if (!part)
        return std::string(url);
    std::string shown(url.substr(0, part->begin));
    shown += "***";
    shown += url.substr(part->at);
    return shown;
}

}  // namespace engine::net
