#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace glissade::testing {

// Plays the mouse (or one finger) through the engine's input state, a frame per action,
// at world positions turned into screen pixels by the scene's camera.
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

    void Press(engine::Vec2 world) {
        engine::InputState& in = engine_.Input();
        if (touch_) {
            in.touches = {{1, ScreenOf(world), engine::TouchPhase::Began}};
        } else {
            in.mousePosition = ScreenOf(world);
            in.mouseHeld = true;
            in.mousePressedThisFrame = true;
        }
        Frame();
    }
    void MoveTo(engine::Vec2 world) {
        engine::InputState& in = engine_.Input();
        if (touch_) {
            for (auto& t : in.touches) {
                if (t.fingerId == 1) {
                    t.position = ScreenOf(world);
                    t.phase = engine::TouchPhase::Moved;
                }
            }
        } else {
            in.mousePosition = ScreenOf(world);
        }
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
