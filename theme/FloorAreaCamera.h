#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace glissade {

// Fits the level's floor (the entity tagged floorAreaTag) into the part of the screen the
// interface leaves for play (the entity tagged playViewportTag), as soon as the interface
// has a size, and again whenever the screen changes (a phone turned, a window resized):
// each fit starts from where the camera stood before the first. On the entity of the
// scene's camera.
class FloorAreaCamera : public engine::ComponentBase<FloorAreaCamera> {
  public:
    // The tag of the entity whose rectangle is the room left for play.
    static constexpr const char* playViewportTag = "Play Viewport";
    // The tag of the floor's tile layer, whose bounds are fitted into that room.
    static constexpr const char* floorAreaTag = "Floor Area";

    bool runOnce = false;
    void OnFrameTick() override;
    void OnScreenChanged() override;

  private:
    // The camera as the scene set it up, before the first fit.
    struct Start {
        float orthographicSize = 0;
        engine::Vec3 position;
    };
    std::optional<Start> start_;
};

}  // namespace glissade
