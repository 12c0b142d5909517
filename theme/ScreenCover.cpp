#include "theme/ScreenCover.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace glissade {

namespace {
constexpr float kOverscan = 1.05f;  // no hairline at the edges while the camera moves
}

void ScreenCover::Cover() {
    // On a canvas: a square of the canvas's longer side, centred.
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        const engine::Canvas* canvas = nullptr;
        for (const engine::Entity* e = &GetEntity(); e && !canvas; e = e->Parent())
            canvas = e->GetComponent<engine::Canvas>();
        if (!canvas)
            return;
        const engine::Vec2 units = canvas->SizeInUnits(canvas->PixelSize());
        const float side = std::max(units.x, units.y) * kOverscan;
        rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {side, side});
        return;
    }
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
