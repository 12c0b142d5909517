#pragma once

#include <functional>
#include <string>

namespace engine {

// What the game may ask of the device it runs on, filled in by the front-end (a headless
// run has none, and the asks do nothing).
struct PlatformServices {
    // Opens a web address or a mail link in the system's browser or mail program; false
    // when it could not.
    std::function<bool(const std::string& url)> openUrl;
    // Puts the game in the background without closing it (a phone's home screen, a
    // minimised window).
    std::function<void()> sendToBackground;

    bool OpenUrl(const std::string& url) const { return openUrl && openUrl(url); }
    void SendToBackground() const {
        if (sendToBackground)
            sendToBackground();
    }
};

}  // namespace engine
