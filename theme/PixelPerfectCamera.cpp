/*
 * Sets the camera's orthographic size from the ratio of screen height to design height, through a
 * record that cameras may share.
 */
#include "theme/PixelPerfectCamera.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace glissade {

void PixelPerfectCamera::OnCreate() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera)
        camera = &GetEntity().AddComponent<engine::Camera>();
    const float screenHeight = static_cast<float>(GetEngine().Input().screenHeight);
    if (!pixelScale)
        pixelScale = std::make_shared<PixelScale>();
    pixelScale->scale = screenHeight / nativeResolution.y;
    pixelScale->pixelsToUnits *= pixelScale->scale;
    // With a fresh record, 960 pixels against 1920 gives scale 0.5 and size 480 / 0.5 = 960, half
    // the design height.
    camera->orthographicSize = screenHeight * 0.5f / pixelScale->pixelsToUnits;
}

}  // namespace glissade
