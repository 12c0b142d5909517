#pragma once

#include <string>

// HTTP from a page, in a browser build: the browser's fetch.
namespace platform::web {

// POSTs `body` to `url` with this content type, in the background: returns at once, and
// the browser finishes the request even when the page is being left. A post to the page's
// own server that fails or is refused costs a line in the console; one to another server
// can only be sent, since the browser shows a page nothing of another server's answer
// unless that server allows it.
//
// A post that cannot reach the network (the phone offline) is kept in the page's local
// storage, the newest kPostsKept of them, and sent when the network is back, or at the next
// start: in the order made, each once. Posts made while older ones wait go behind them.
void PostText(const std::string& url, const std::string& body, const std::string& contentType);

// Sends the posts kept from an earlier start, and those of this one whenever the browser
// says the network is back; PostText does this itself when first called.
void SendKeptPosts();

inline constexpr int kPostsKept = 50;

// The scheme, host and port the page came from ("https://example.org"), or nothing when the
// page has no web address of its own (opened from a file).
std::string PageOrigin();

}  // namespace platform::web
