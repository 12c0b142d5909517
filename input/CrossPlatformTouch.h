#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/InputState.h"

namespace engine {
class Camera;
}

namespace glissade {

// One pointer for the whole game: the single finger on a touch screen, or the mouse with
// its primary button where there is no touch screen. One per scene.
class CrossPlatformTouch : public engine::ComponentBase<CrossPlatformTouch> {
  public:
    // The camera that shows the board, set by the scene's builder.
    engine::Handle<const engine::Camera> camera;

    bool TouchDown() const;
    bool TouchMove() const;
    bool TouchUp() const;
    // The press of this frame (or the one held) began on the user interface, which keeps
    // it: a tap on a button is no press on the board (engine/ui/UIEventSystem).
    bool PressOnUi() const;
    // The pointer in world units (depth 0), through the camera.
    engine::Vec3 WorldTouchPosition() const;

    void OnCreate() override;
    void OnFrameTick() override;

  private:
    const engine::Touch* SingleTouch() const;
    const engine::InputState& Input() const;

    engine::Vec3 currentMousePosition_{};
    engine::Vec3 previousMousePosition_{};
};

}  // namespace glissade
