#include "platform/web/WebFetch.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "engine/net/UrlText.h"

namespace platform::web {

namespace {

// clang-format off
EM_JS(void, glissade_post_text, (const char* urlText, const char* shownText, const char* bodyText,
                                 int bodyLength, const char* typeText), {
    var url = UTF8ToString(urlText);
    var shown = UTF8ToString(shownText);
    var body = HEAPU8.slice(bodyText, bodyText + bodyLength);
    var type = UTF8ToString(typeText);
    var target;
    var warn = function(text) {
        text = String(text).split(url).join(shown);
        console.warn(target ? text.split(target.href).join(shown) : text);
    };
    try {
        target = new URL(url, location.href);
    } catch (error) {
        warn("report post to " + shown + " not sent: not a web address");
        return;
    }
    var sameOrigin = target.origin === location.origin;
    var sent = fetch(target.href, {
        method: "POST",
        headers: {"Content-Type": type},
        body: body,
        keepalive: true,
        credentials: "omit",
        mode: sameOrigin ? "same-origin" : "no-cors"
    });
    sent.then(function(response) {
        if (sameOrigin && !response.ok)
            warn("report post to " + shown + " not sent: the server answered " +
                 response.status + " " + response.statusText);
    }, function(error) {
        warn("report post to " + shown + " not sent: " + error);
    });
});

EM_JS(char*, glissade_page_origin, (), {
    var origin = (location.protocol === "http:" || location.protocol === "https:")
                     ? location.origin : "";
    var size = lengthBytesUTF8(origin) + 1;
    var text = _malloc(size);
    stringToUTF8(origin, text, size);
    return text;
});
// clang-format on

}  // namespace

// The messages name the address without a user name or password written into it, also
// where the browser's own error text quotes it.
void PostText(const std::string& url, const std::string& body, const std::string& contentType) {
    const std::string shown = engine::net::WithoutCredentials(url);
    glissade_post_text(url.c_str(), shown.c_str(), body.data(), static_cast<int>(body.size()),
                       contentType.c_str());
}

std::string PageOrigin() {
    const std::unique_ptr<char, decltype(&std::free)> origin(glissade_page_origin(), &std::free);
    return origin ? std::string(origin.get()) : std::string();
}

}  // namespace platform::web
