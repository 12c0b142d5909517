#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

// What the game may ask of the device it runs on, filled in by the front-end (a headless
// run has none, and the asks do nothing).
struct PlatformServices {
    // Opens a web address or a mail link in the system's browser or mail program; false
    // when it could not.
    std::function<bool(const std::string& url)> openUrl;
    // Raised with the address when an opener that took it fails afterwards (the desktop's
    // opener ran but found nothing to open it with).
    Event<const std::string&> urlOpenFailed;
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
