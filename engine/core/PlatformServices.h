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
    // The clipboard: the text on it (empty when there is none), and putting text on it
    // (false when it could not).
    std::function<std::string()> clipboardText;
    std::function<bool(const std::string& text)> setClipboardText;
    // Hands a link to the device's share sheet, where it has one (a phone's browser); false
    // where there is none, and the caller copies it instead.
    std::function<bool(const std::string& title, const std::string& url)> shareLink;
    // Asks the player for a line of text in the device's own way (the browser's prompt, with
    // its on-screen keyboard), `current` to start from; empty when cancelled. None where the
    // game's own text field serves (a window with a keyboard).
    std::function<std::string(const std::string& question, const std::string& current)> askText;
    // The address of the page the game runs in, without its fragment; empty outside a page.
    std::function<std::string()> pageAddress;

    // Buzzes the device for this many milliseconds, where it has a vibrator the game may
    // use (a phone's browser) and the player has not turned it off; none elsewhere.
    std::function<void(int milliseconds)> vibrate;
    // Whether the system asks programs for less motion: vibration is then off until the
    // player turns it on.
    bool reducedMotion = false;
    // Whether the system offers to install the game as an app now (a browser's offer), and
    // what takes it up; none where the game is installed already or cannot be.
    std::function<bool()> installOffered;
    std::function<void()> install;

    bool OpenUrl(const std::string& url) const { return openUrl && openUrl(url); }
    std::string ClipboardText() const { return clipboardText ? clipboardText() : std::string(); }
    bool SetClipboardText(const std::string& text) const {
        return setClipboardText && setClipboardText(text);
    }
    bool ShareLink(const std::string& title, const std::string& url) const {
        return shareLink && shareLink(title, url);
    }
    std::string PageAddress() const { return pageAddress ? pageAddress() : std::string(); }
    void Vibrate(int milliseconds) const {
        if (vibrate)
            vibrate(milliseconds);
    }
    bool CanVibrate() const { return static_cast<bool>(vibrate); }
    bool InstallOffered() const { return installOffered && installOffered(); }
    void Install() const {
        if (install)
            install();
    }
    void SendToBackground() const {
        if (sendToBackground)
            sendToBackground();
    }
};

}  // namespace engine
