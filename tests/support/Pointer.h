#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace glissade::testing {

// Plays the mouse (or one finger) through the engine's input state, a frame per action,
// at world positions turned into screen pixels by the scene's camera, or at screen pixels.
class Pointer {
  public:
    explicit Pointer(engine::Engine& engine, bool touch = false) : engine_(engine), touch_(touch) {
        engine_.Input().touchSupported = touch;
    }

    engine::Vec2 ScreenOf(engine::Vec2 world) const {
        const auto* camera = engine_.CurrentScene().FindObjectOfType<engine::Camera>();
        const auto& in = engine_.Input();
        return camera->WorldToScreen(
            world, {static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight)});
    }

    void Press(engine::Vec2 world) { PressOnScreen(ScreenOf(world)); }
    void MoveTo(engine::Vec2 world) { MoveOnScreen(ScreenOf(world)); }
    // The same at screen pixels (origin bottom left, y up), as the user interface sees them.
    void PressOnScreen(engine::Vec2 screen) {
        engine::InputState& in = engine_.Input();
        if (touch_) {
            in.touches = {{1, screen, engine::TouchPhase::Began}};
        } else {
            in.mousePosition = screen;
            in.mouseHeld = true;
            in.mousePressedThisFrame = true;
        }
        Frame();
    }
    void MoveOnScreen(engine::Vec2 screen) {
        engine::InputState& in = engine_.Input();
        if (touch_) {
            for (auto& t : in.touches) {
                if (t.fingerId == 1) {
                    t.position = screen;
                    t.phase = engine::TouchPhase::Moved;
                }
            }
        } else {
            in.mousePosition = screen;
        }
        Frame();
    }
    // A key goes down for one frame.
    void Key(engine::Key key) {
        engine_.Input().keysDown.push_back(key);
        Frame();
    }
    void Release() {
        engine::InputState& in = engine_.Input();
        if (touch_) {
            for (auto& t : in.touches) {
                if (t.fingerId == 1)
                    t.phase = engine::TouchPhase::Ended;
            }
        } else {
            in.mouseHeld = false;
            in.mouseReleasedThisFrame = true;
        }
        Frame();
    }
    // A second finger goes down (touch only) or lifts.
    void SecondFinger(bool down, engine::Vec2 world = {}) {
        engine::InputState& in = engine_.Input();
        if (down) {
            in.touches.push_back({2, ScreenOf(world), engine::TouchPhase::Began});
        } else {
            for (auto& t : in.touches) {
                if (t.fingerId == 2)
                    t.phase = engine::TouchPhase::Ended;
            }
        }
        Frame();
    }
    // A whole flick: press, a few moves along the way, release.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 4) {
        Press(from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            MoveTo(from + (to - from) * t);
        }
        Release();
    }
    void Frame() {
        engine_.RunFrame(engine::Time::kHeadlessFrame);
        engine_.Input().BeginFrame();
    }

  private:
    engine::Engine& engine_;
    bool touch_;
};

}  // namespace glissade::testing
