/*
 * Answers press, move, release and position queries from the engine's input state, using the touch
 * list where touch is supported and the mouse otherwise. Each frame tick shifts the current mouse
 * position into the previous one, and mouse movement is the difference between the two. The touch
 * queries read the live input and keep no state here.
 */
#include "input/CrossPlatformTouch.h"

#include "engine/core/Engine.h"
#include "input/TouchUtility.h"

namespace glissade {

namespace {
constexpr float kSamePosition = 0.00001f;
}

const engine::InputState& CrossPlatformTouch::Input() const {
    return GetEngine().Input();
}

void CrossPlatformTouch::OnCreate() {
    // Both positions start equal, so no movement is reported before the first tick.
    currentMousePosition_ = Input().mousePosition;
    previousMousePosition_ = currentMousePosition_;
}

void CrossPlatformTouch::OnFrameTick() {
    // The old position must be kept before the new one is read, or the two would not differ.
    previousMousePosition_ = currentMousePosition_;
    currentMousePosition_ = Input().mousePosition;
}

const engine::Touch* CrossPlatformTouch::SingleTouch() const {
    const auto& touches = Input().touches;
    // With two fingers down this is null, so press, move and release are all false.
    return touches.size() == 1 ? &touches.front() : nullptr;
}

bool CrossPlatformTouch::TouchDown() const {
    if (Input().touchSupported) {
        const engine::Touch* touch = SingleTouch();
        return touch && touch->phase == engine::TouchPhase::Began;
    }
    return Input().mousePressedThisFrame;
}

bool CrossPlatformTouch::TouchMove() const {
    if (Input().touchSupported) {
        const engine::Touch* touch = SingleTouch();
        return touch && touch->phase == engine::TouchPhase::Moved;
    }
    // No button is checked, so a hovering mouse counts as moving too.
    return (currentMousePosition_ - previousMousePosition_).Length() >= kSamePosition;
}

bool CrossPlatformTouch::TouchUp() const {
    if (Input().touchSupported) {
        const engine::Touch* touch = SingleTouch();
        return touch && touch->phase == engine::TouchPhase::Ended;
    }
    return Input().mouseReleasedThisFrame;
}

bool CrossPlatformTouch::PressOnUi() const {
    return Input().pressOnUi;
}

engine::Vec3 CrossPlatformTouch::WorldTouchPosition() const {
    if (Input().touchSupported) {
        const auto& touches = Input().touches;
        return touches.empty()
                   ? engine::Vec3{}
                   : TouchUtility::WorldTouchPosition(camera.Get(), Input(), touches.front());
    }
    return TouchUtility::WorldPosition(camera.Get(), Input(), currentMousePosition_.XY());
}

}  // namespace glissade
