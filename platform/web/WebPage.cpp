#include "platform/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>

namespace platform::web {

namespace {

// clang-format off
EM_JS(double, glissade_screen_dpi, (), {
    var coarse = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
    return (window.devicePixelRatio || 1) * (coarse ? 160 : 96);
});

// Top, right, bottom, left, in CSS pixels, from the page's probe element (index.html),
// whose padding is the CSS environment's safe-area insets.
EM_JS(double, glissade_safe_inset, (int side), {
    var probe = document.getElementById("safe-area");
    if (!probe)
        return 0;
    var style = getComputedStyle(probe);
    var value = [style.paddingTop, style.paddingRight, style.paddingBottom,
                 style.paddingLeft][side];
    return (parseFloat(value) || 0) * (window.devicePixelRatio || 1);
});

EM_JS(int, glissade_take_back_press, (), {
    var page = Module.glissadePage;
    if (!page || !page.backPresses)
        return 0;
    page.backPresses--;
    return 1;
});

EM_JS(void, glissade_leave_through_history, (), {
    // Past the page's own entry and the one it keeps for back: where the player came from.
    // With nothing before the game, the browser stays where it is.
    history.go(-2);
});

EM_JS(void, glissade_record_frame, (double workMs), {
    var page = Module.glissadePage || (Module.glissadePage = {});
    if (page.firstFrameMs === undefined) {
        page.firstFrameMs = performance.now();
        if (page.onFirstFrame)
            page.onFirstFrame();
    }
    var frames = page.frameWork || (page.frameWork = []);
    frames.push(workMs);
    // The longest frame once the page has been drawing for a second (the start-up's own
    // work done), for whoever measures smoothness.
    if (performance.now() - page.firstFrameMs > 1000)
        page.longestAfterFirstSecond = Math.max(page.longestAfterFirstSecond || 0, workMs);
    if (frames.length > 1200)
        frames.splice(0, frames.length - 600);
    page.frames = (page.frames || 0) + 1;
});

EM_JS(void, glissade_vibrate, (int milliseconds), {
    if (navigator.vibrate) {
        try {
            navigator.vibrate(milliseconds);
        } catch (error) {
            // a browser that refuses is a phone without the buzz
        }
    }
});

EM_JS(int, glissade_prefers_reduced_motion, (), {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches
               ? 1 : 0;
});

EM_JS(int, glissade_install_offered, (), {
    var page = Module.glissadePage;
    return page && page.installPrompt ? 1 : 0;
});

EM_JS(void, glissade_offer_install, (), {
    var page = Module.glissadePage;
    if (page && page.install)
        page.install();
});

EM_JS(void, glissade_show_failure, (const char* message), {
    var text = UTF8ToString(message);
    console.error(text);
    var box = document.getElementById("status");
    if (box) {
        box.textContent = text;
        box.className = "failed";
    }
});
// The share sheet where the browser has one; else the link goes on the clipboard. Either
// answers later, so this only says whether it was handed on.
EM_JS(int, glissade_share_link, (const char* title, const char* url), {
    var text = UTF8ToString(title);
    var link = UTF8ToString(url);
    var page = Module.glissadePage || (Module.glissadePage = {});
    page.sharedLink = link;
    if (navigator.share) {
        navigator.share({title: text, url: link}).catch(function() {});
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(link).catch(function() {});
        return 1;
    }
    return 0;
});

EM_JS(int, glissade_copy_text, (const char* text), {
    var words = UTF8ToString(text);
    var page = Module.glissadePage || (Module.glissadePage = {});
    page.copiedText = words;
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(words).catch(function() {});
        return 1;
    }
    return 0;
});

// A page cannot read the clipboard at once (the browser asks first, and answers later):
// the player pastes the text into the browser's own prompt instead.
EM_JS(char*, glissade_ask_text, (const char* question, const char* current), {
    var page = Module.glissadePage || {};
    var answer = page.nextAnswer !== undefined
                     ? page.nextAnswer
                     : window.prompt(UTF8ToString(question), UTF8ToString(current));
    page.nextAnswer = undefined;
    return stringToNewUTF8(answer || "");
});

EM_JS(char*, glissade_page_address, (), {
    return stringToNewUTF8(location.href.split("#")[0]);
});

EM_JS(char*, glissade_page_fragment, (), {
    return stringToNewUTF8(location.hash ? location.hash.substring(1) : "");
});
// clang-format on

std::string Taken(char* text) {
    std::string out = text ? text : "";
    free(text);
    return out;
}

}  // namespace

bool ShareLink(const std::string& title, const std::string& url) {
    return glissade_share_link(title.c_str(), url.c_str()) != 0;
}

bool CopyText(const std::string& text) {
    return glissade_copy_text(text.c_str()) != 0;
}

std::string AskText(const std::string& question, const std::string& current) {
    return Taken(glissade_ask_text(question.c_str(), current.c_str()));
}

std::string PageAddress() {
    return Taken(glissade_page_address());
}

std::string PageFragment() {
    return Taken(glissade_page_fragment());
}

float ScreenDpi() {
    return static_cast<float>(glissade_screen_dpi());
}

engine::ScreenInsets SafeArea() {
    engine::ScreenInsets insets;
    insets.top = static_cast<float>(glissade_safe_inset(0));
    insets.right = static_cast<float>(glissade_safe_inset(1));
    insets.bottom = static_cast<float>(glissade_safe_inset(2));
    insets.left = static_cast<float>(glissade_safe_inset(3));
    return insets;
}

bool TakeBackPress() {
    return glissade_take_back_press() != 0;
}

void LeaveThroughHistory() {
    glissade_leave_through_history();
}

void RecordFrame(double workMs) {
    glissade_record_frame(workMs);
}

void Vibrate(int milliseconds) {
    if (milliseconds > 0)
        glissade_vibrate(milliseconds);
}

bool PrefersReducedMotion() {
    return glissade_prefers_reduced_motion() != 0;
}

bool InstallOffered() {
    return glissade_install_offered() != 0;
}

void OfferInstall() {
    glissade_offer_install();
}

void ShowFailure(const char* message) {
    glissade_show_failure(message);
}

}  // namespace platform::web
