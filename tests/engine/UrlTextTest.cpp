#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/UrlText.h"

namespace engine::net {
namespace {

TEST(UrlText, TheUserAndPasswordOfAnAddressAreNeverShown) {
    struct Case {
        std::string url;
        std::string shown;
        std::string credentials;
    };
    const std::vector<Case> cases = {
        {"https://logs.example.com/Log", "https://logs.example.com/Log", ""},
        {"http://logger:s3cret@logs:8080/Log", "http://***@logs:8080/Log", "logger:s3cret"},
        {"http://logger@logs/Log", "http://***@logs/Log", "logger"},
        {"http://@logs", "http://***@logs", ""},
        // An '@' written raw into the password: the host is after the last one.
        {"https://u:p@ss@[::1]:443", "https://***@[::1]:443", "u:p@ss"},
        // An '@' in the path or the query is no user part.
        {"https://logs/Log?from=a@b#x@y", "https://logs/Log?from=a@b#x@y", ""},
        {"https://logs?u:p@q", "https://logs?u:p@q", ""},
        // Without a scheme (a host setting), the text up to its first '/'.
        {"user:pw@smtp.example.com", "***@smtp.example.com", "user:pw"},
        {"smtp.example.com", "smtp.example.com", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(WithoutCredentials(c.url), c.shown);
        EXPECT_EQ(Credentials(c.url), c.credentials);
    }
}

}  // namespace
}  // namespace engine::net
