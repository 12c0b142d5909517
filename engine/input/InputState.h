#pragma once

#include <algorithm>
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
    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 96;

    bool KeyDown(Key key) const {
        return std::find(keysDown.begin(), keysDown.end(), key) != keysDown.end();
    }
    // Clears the one-frame edges; held buttons and positions stay.
    void BeginFrame() {
        mousePressedThisFrame = false;
        mouseReleasedThisFrame = false;
        keysDown.clear();
        std::erase_if(touches, [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        });
        for (Touch& t : touches)
            t.phase = TouchPhase::Stationary;
    }
};

}  // namespace engine
