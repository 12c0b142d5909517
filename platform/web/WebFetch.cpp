#include "platform/web/WebFetch.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "engine/net/UrlText.h"

namespace platform::web {

namespace {

// clang-format off
// The page's posts: Module.glissadePosts, made on first use. Each post is sent from a queue
// kept in local storage, so that one the network did not take waits for it; only the
// network failing keeps a post (a server's refusal is said and the post dropped). One
// window at a time sends (a lock of the origin's), and a post leaves the queue once its
// answer is in, so that none goes twice.
EM_JS(void, glissade_posts_ready, (int limit), {
    if (Module.glissadePosts)
        return;
    var key = "glissade-unsent-posts";
    var posts = Module.glissadePosts = { sent: 0, kept: 0 };
    var load = function() {
        try {
            var list = JSON.parse(localStorage.getItem(key) || "[]");
            return Array.isArray(list) ? list : [];
        } catch (error) {
            return [];
        }
    };
    var store = function(list) {
        try {
            if (list.length)
                localStorage.setItem(key, JSON.stringify(list));
            else
                localStorage.removeItem(key);
            return true;
        } catch (error) {
            console.warn("report posts could not be kept for later: " + error);
            return false;
        }
    };
    posts.pending = function() { return load(); };
    // One post: "sent", "refused" (the server said no; dropped) or "offline" (kept).
    var send = function(post) {
        var target = new URL(post.url, location.href);
        var sameOrigin = target.origin === location.origin;
        var binary = atob(post.body);
        var body = new Uint8Array(binary.length);
        for (var i = 0; i < binary.length; i++)
            body[i] = binary.charCodeAt(i);
        return fetch(target.href, {
            method: "POST",
            headers: {"Content-Type": post.type},
            body: body,
            keepalive: true,
            credentials: "omit",
            mode: sameOrigin ? "same-origin" : "no-cors"
        }).then(function(response) {
            if (sameOrigin && !response.ok) {
                console.warn("report post to " + post.shown + " not sent: the server answered " +
                             response.status + " " + response.statusText);
                return "refused";
            }
            return "sent";
        }, function(error) {
            return "offline";
        });
    };
    var sendAll = function() {
        var next = function() {
            var list = load();
            if (!list.length)
                return Promise.resolve();
            var post = list[0];
            return send(post).then(function(result) {
                if (result === "offline") {
                    console.log("report posts wait for the network: " + list.length + " kept");
                    retryLater();
                    return;
                }
                if (result === "sent")
                    posts.sent++;
                store(load().filter(function(kept) { return kept.id !== post.id; }));
                return next();
            });
        };
        return next();
    };
    // The browser says when the network is back; a network that was there all along but
    // did not answer (a server away) is tried again now and then.
    var retry = null;
    var retryLater = function() {
        if (!retry)
            retry = setTimeout(function() { retry = null; posts.flush(); }, 60000);
    };
    var sending = null;
    posts.flush = function() {
        if (sending)
            return sending.then(function() { return posts.flush(); });
        var run = navigator.locks
            ? navigator.locks.request("glissade-posts", sendAll)
            : sendAll();
        sending = run.then(function() { sending = null; }, function(error) {
            sending = null;
            console.warn("report posts could not be sent: " + error);
        });
        return sending;
    };
    posts.add = function(post) {
        var list = load();
        post.id = Date.now().toString(36) + "-" + Math.random().toString(36).slice(2);
        list.push(post);
        if (list.length > limit) {
            list.splice(0, list.length - limit);
            console.warn("the oldest report post kept for the network was dropped: at most " +
                         limit + " wait");
        }
        if (!store(list)) {
            // No storage: the post goes out now or not at all.
            send(post);
            return;
        }
        posts.kept++;
        posts.flush();
    };
    window.addEventListener("online", function() { posts.flush(); });
    posts.flush();
});

EM_JS(void, glissade_post_text, (const char* urlText, const char* shownText, const char* bodyText,
                                 int bodyLength, const char* typeText), {
    var url = UTF8ToString(urlText);
    var shown = UTF8ToString(shownText);
    // The bytes as they are, in base64 for the storage's strings.
    var bytes = HEAPU8.subarray(bodyText, bodyText + bodyLength);
    var binary = "";
    for (var i = 0; i < bytes.length; i += 0x8000)
        binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    var body = btoa(binary);
    var type = UTF8ToString(typeText);
    try {
        new URL(url, location.href);
    } catch (error) {
        console.warn("report post to " + shown + " not sent: not a web address");
        return;
    }
    Module.glissadePosts.add({ url: url, shown: shown, type: type, body: body });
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
    SendKeptPosts();
    glissade_post_text(url.c_str(), shown.c_str(), body.data(), static_cast<int>(body.size()),
                       contentType.c_str());
}

void SendKeptPosts() {
    glissade_posts_ready(kPostsKept);
}

std::string PageOrigin() {
    // The script allocated this text with malloc, terminating zero included, so it is released
    // with free rather than delete.
    const std::unique_ptr<char, decltype(&std::free)> origin(glissade_page_origin(), &std::free);
    return origin ? std::string(origin.get()) : std::string();
}

}  // namespace platform::web
