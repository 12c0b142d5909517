#include "theme/PixelPerfectCamera.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace glissade {

float PixelPerfectCamera::pixelsToUnits = 1;
float PixelPerfectCamera::scale = 1;

void PixelPerfectCamera::OnCreate() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera)
        camera = &GetEntity().AddComponent<engine::Camera>();
    const float screenHeight = static_cast<float>(GetEngine().Input().screenHeight);
    scale = screenHeight / nativeResolution.y;
    pixelsToUnits *= scale;
    camera->orthographicSize = screenHeight * 0.5f / pixelsToUnits;
}

}  // namespace glissade
