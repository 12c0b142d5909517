/*
 * Hands text between C++ and the page's JavaScript, whose functions receive pointers into the
 * program's memory and decode or copy what they need before returning. PostText starts a request
 * and forgets it, its failures reaching only the console, while PageOrigin brings back a string
 * that the C++ side must free.
 */
#include "platform/web/WebFetch.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace platform::web {

namespace {

// clang-format off
EM_JS(void, glissade_post_text, (const char* urlText, const char* bodyText, int bodyLength,
                                 const char* typeText), {
    var url = UTF8ToString(urlText);
    var body = HEAPU8.slice(bodyText, bodyText + bodyLength);
    var type = UTF8ToString(typeText);
    var target;
    try {
        // A relative url resolves against the page's own address, so a bare path means the page's
        // server; one that cannot be parsed throws.
        target = new URL(url, location.href);
    } catch (error) {
        console.warn("report post to " + url + " not sent: not a web address");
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
        // A no-cors answer is opaque, with ok false and status 0 even when the post arrived, so
        // only a same-origin status means anything.
        if (sameOrigin && !response.ok)
            console.warn("report post to " + url + " not sent: the server answered " +
                         response.status + " " + response.statusText);
    }, function(error) {
        console.warn("report post to " + url + " not sent: " + error);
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

void PostText(const std::string& url, const std::string& body, const std::string& contentType) {
    // The body travels with its length, so it may contain zero bytes, and is copied before the
    // call returns, so the caller's string need not outlive the request.
    glissade_post_text(url.c_str(), body.data(), static_cast<int>(body.size()),
                       contentType.c_str());
}

std::string PageOrigin() {
    // The script allocated this text with malloc, terminating zero included, so it is released
    // with free rather than delete.
    const std::unique_ptr<char, decltype(&std::free)> origin(glissade_page_origin(), &std::free);
    return origin ? std::string(origin.get()) : std::string();
}

}  // namespace platform::web
