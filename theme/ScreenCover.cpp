#include "theme/ScreenCover.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"

namespace glissade {

namespace {
constexpr float kOverscan = 1.05f;  // no hairline at the edges while the camera moves
}

void ScreenCover::Cover() {
    const auto* camera = GetScene().FindObjectOfType<engine::Camera>();
    if (!camera)
        return;
    const engine::InputState& screen = GetEngine().Input();
    const float height = 2 * camera->orthographicSize;
    const float aspect = screen.screenHeight > 0 ? static_cast<float>(screen.screenWidth) /
                                                       static_cast<float>(screen.screenHeight)
                                                 : 1.0f;
    const engine::Vec3 centre = camera->GetEntity().Position();
    GetEntity().SetLocalPosition({centre.x, centre.y, 0});
    // Square, so that what it shows keeps its shape; the longer side of the screen decides.
    const float side = std::max(height, height * aspect) * kOverscan;
    GetEntity().SetLocalScale({side, side, 1});
}

}  // namespace glissade
