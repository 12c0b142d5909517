#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};  // screen pixels, origin bottom left, y up
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    Back,
    Restart,
    ToggleFullscreen,
    Next,
    Undo,
    // H: a hint in a level.
    Hint,
    // Enter or Space: activates the user interface's selected or default button
    // (engine/ui/UIEventSystem).
    Submit,
    // Keyboard play: the selection, and flicks of the selected block.
    SelectNext,
    SelectPrevious,
    FlickLeft,
    FlickRight,
    FlickUp,
    FlickDown,
    FlickUpLeft,
    FlickUpRight,
    FlickDownLeft,
    FlickDownRight,
    // Scroll views (engine/ui/ScrollRect): a line up or down (the arrow keys as they go
    // down, and again while held; the same arrows still make the flicks above when they
    // are released), a page, the top and the bottom.
    ScrollUp,
    ScrollDown,
    PageUp,
    PageDown,
    Home,
    End,
    // Backspace: the last character typed goes (engine/ui/TextField).
    EraseBack,
};

// Strips along the screen's edges that the device covers (a notch, rounded corners, a
// gesture bar), in screen pixels. Layouts keep their content out of them
// (engine/ui/SafeArea).
struct ScreenInsets {
    float top = 0;
    float bottom = 0;
    float left = 0;
    float right = 0;

    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

// What the player did, as the platform saw it at the start of this frame.
struct InputState {
    Vec2 mousePosition{};  // screen pixels, origin bottom left, y up
    bool mouseHeld = false;
    bool mousePressedThisFrame = false;
    bool mouseReleasedThisFrame = false;
    bool touchSupported = false;
    std::vector<Touch> touches;
    std::vector<Key> keysDown;  // keys that went down this frame
    std::string typed;          // the text typed this frame, UTF-8
    // The mouse wheel's turn this frame in notches, fractions where the device measures
    // finer (a touchpad): y positive away from the player (scroll up), x to the right.
    Vec2 wheel{};
    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 96;
    // The platform's safe area: none on a desktop window (SDL 2.26 reports none anywhere),
    // or what the front-end was told (platform/sdl/SdlFrontEnd's WindowOptions).
    ScreenInsets safeArea;

    // Kept by the user interface (engine/ui/UIEventSystem) at the start of every frame,
    // before any component runs: the pointer is over one of its raycast targets; the press
    // of this frame, or the one still held or released this frame, began on one. A press
    // that began on the user interface belongs to it, so the world below (the board's
    // drags) leaves it alone. Both stay false in a scene without a canvas.
    bool pointerOverUi = false;
    bool pressOnUi = false;

    bool KeyDown(Key key) const {
        return std::find(keysDown.begin(), keysDown.end(), key) != keysDown.end();
    }
    // Clears the one-frame edges; held buttons and positions stay.
    void BeginFrame() {
        mousePressedThisFrame = false;
        mouseReleasedThisFrame = false;
        keysDown.clear();
        typed.clear();
        wheel = {};
        std::erase_if(touches, [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        });
        for (Touch& t : touches)
            t.phase = TouchPhase::Stationary;
    }
};

}  // namespace engine
