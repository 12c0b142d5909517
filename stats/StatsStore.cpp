/*
 * Chooses the database behind a URL by its prefix and prepares URLs for messages. OpenStore hands
 * the work to SqliteStore or PostgresStore and throws for any other prefix. Its error text goes
 * through UrlForDisplay, which masks the userinfo part first and the query second.
 */
#include "stats/StatsStore.h"

#include "stats/PostgresStore.h"
#include "stats/SqliteStore.h"

namespace glissade::stats {

namespace {

// "password=..." in the query, as libpq takes it too, shown as "password=***".
std::string WithoutQueryPassword(std::string text) {
    for (std::size_t at = text.find("password="); at != std::string::npos;
         at = text.find("password=", at + 1)) {
        // The key must follow '?' or '&', so a longer key that merely ends in "password=" is left
        // alone.
        if (at == 0 || (text[at - 1] != '?' && text[at - 1] != '&'))
            continue;
        const std::size_t value = at + 9;
        const std::size_t end = text.find('&', value);
        // In "?password=xy&b=1" the value runs up to the '&' and the result is
        // "?password=***&b=1"; without an '&' it runs to the end.
        text.replace(value, (end == std::string::npos ? text.size() : end) - value, "***");
    }
    return text;
}

std::string UserinfoMasked(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return std::string(url);
    const std::size_t hostStart = scheme + 3;
    const std::size_t at = url.find('@', hostStart);
    // An '@' after the first slash belongs to the path or query and marks no userinfo.
    const std::size_t slash = url.find('/', hostStart);
    if (at == std::string_view::npos || (slash != std::string_view::npos && at > slash))
        return std::string(url);
    const std::size_t colon = url.find(':', hostStart);
    if (colon == std::string_view::npos || colon > at)
        return std::string(url);
    return std::string(url.substr(0, colon)) + ":***" + std::string(url.substr(at));
}

}  // namespace

std::string UrlForDisplay(std::string_view url) {
    return WithoutQueryPassword(UserinfoMasked(url));
}

std::unique_ptr<StatsStore> OpenStore(const std::string& url, int connections) {
    if (url.starts_with("sqlite:")) {
        // 7 is the length of "sqlite:". The connections bound is not used for a file.
        const std::string path = url.substr(7);
        if (path.empty())
            throw StoreSettingsError("the database URL 'sqlite:' names no file");
        return std::make_unique<SqliteStore>(path);
    }
    if (url.starts_with("postgresql://") || url.starts_with("postgres://"))
        return std::make_unique<PostgresStore>(url, connections);
    throw StoreSettingsError("the database URL '" + UrlForDisplay(url) +
                             "' is neither sqlite:PATH nor postgresql://...");
}

}  // namespace glissade::stats
