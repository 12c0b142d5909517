#include "theme/FloorAreaCamera.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenRect.h"

namespace glissade {

namespace {

// The world box a floor area covers: a sprite's drawn box, or a tile layer's cells.
std::optional<engine::Bounds> FloorBounds(const engine::Entity& floor) {
    if (const auto* tiles = floor.GetComponent<engine::Tilemap>();
        tiles && tiles->TileCount() > 0) {
        const engine::CellBounds cells = tiles->GetCellBounds();
        const engine::Vec2 anchor = tiles->TileAnchor();
        const engine::Vec2 lo = tiles->CellToWorld({cells.xMin, cells.yMin}) - anchor;
        const engine::Vec2 hi = tiles->CellToWorld({cells.xMax, cells.yMax}) - anchor;
        return engine::Bounds{lo, hi};
    }
    if (const auto* sprite = floor.GetComponent<engine::SpriteRenderer>()) {
        const engine::Vec2 scale = floor.LossyScale();
        const engine::Vec2 size{sprite->Size().x * scale.x, sprite->Size().y * scale.y};
        const engine::Vec2 lo = floor.Position().XY() - engine::Vec2{size.x * sprite->Pivot().x,
                                                                     size.y * sprite->Pivot().y};
        return engine::Bounds{lo, lo + size};
    }
    return std::nullopt;
}

// The viewport on the screen: a rectangle of the user interface (which honours the safe
// area), or one given straight in screen terms. None while it is not laid out.
std::optional<engine::Bounds> ViewportRect(const engine::Entity& viewport, engine::Vec2 screen) {
    if (const auto* rect = viewport.GetComponent<engine::RectTransform>())
        return rect->ScreenRect();
    if (const auto* rect = viewport.GetComponent<engine::ScreenRect>())
        return rect->Rect(screen);
    return std::nullopt;
}

}  // namespace

void FloorAreaCamera::OnFrameTick() {
    if (runOnce)
        return;
    auto* camera = GetComponent<engine::Camera>();
    const engine::Entity* viewportEntity = GetScene().FindWithTag(playViewportTag);
    const engine::Entity* floorEntity = GetScene().FindWithTag(floorAreaTag);
    if (!camera || !viewportEntity || !floorEntity)
        return;
    const auto floor = FloorBounds(*floorEntity);
    if (!floor)
        return;

    const engine::InputState& input = GetEngine().Input();
    const engine::Vec2 screen{static_cast<float>(input.screenWidth),
                              static_cast<float>(input.screenHeight)};
    const std::optional<engine::Bounds> laidOut = ViewportRect(*viewportEntity, screen);
    if (!laidOut || !(laidOut->Size().y > 0) || !(screen.y > 0))
        return;  // the interface has no size yet
    const engine::Bounds rect = *laidOut;
    runOnce = true;
    if (start_) {
        camera->orthographicSize = start_->orthographicSize;
        GetEntity().SetPosition(start_->position);
    } else {
        start_ = Start{camera->orthographicSize, GetEntity().Position()};
    }

    const engine::Vec2 p1 = camera->ScreenToWorld(rect.min, screen);
    const engine::Vec2 p2 = camera->ScreenToWorld(rect.max, screen);
    const engine::Vec2 size = floor->Size();
    const float m = std::min((p2.x - p1.x) / size.x, (p2.y - p1.y) / size.y);
    if (m > 0)
        camera->orthographicSize /= m;
    // Centre the floor on the viewport as it lies after the zoom: the viewport need not be
    // centred on the screen, so its centre moves in the world when the camera zooms.
    const engine::Vec2 q1 = camera->ScreenToWorld(rect.min, screen);
    const engine::Vec2 q2 = camera->ScreenToWorld(rect.max, screen);
    // Across as well as up and down: a turned screen's viewport stands beside the controls,
    // off the screen's middle.
    const engine::Vec2 viewportCentre = (q1 + q2) / 2;
    engine::Entity& e = GetEntity();
    const engine::Vec3 at = e.Position();
    e.SetPosition({at.x + (floor->Center().x - viewportCentre.x),
                   at.y + (floor->Center().y - viewportCentre.y), at.z});
}

void FloorAreaCamera::OnScreenChanged() {
    // Fitted for the old screen: fit again on this frame's tick, once the interface has
    // laid itself out on the new one.
    runOnce = false;
}

}  // namespace glissade
