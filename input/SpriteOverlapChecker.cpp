/*
 * Tests a world point against the axis-aligned box around a sprite's drawn rectangle. The box is
 * worked out afresh on each call from the entity's current position, rotation and scale, so
 * nothing needs updating when the block moves. Without a sprite no point is inside.
 */
#include "input/SpriteOverlapChecker.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"

namespace glissade {

bool SpriteOverlapChecker::Contains(engine::Vec3 p) const {
    const engine::SpriteRenderer* s = sprite.Get();
    if (!s)
        return false;
    const engine::Entity& e = s->GetEntity();
    // The drawn rectangle, turned and scaled about the pivot, then its bounding box.
    const engine::Vec2 scale = e.LossyScale();
    const engine::Vec2 size{s->Size().x * scale.x, s->Size().y * scale.y};
    const engine::Vec2 pivot = s->Pivot();
    const engine::Vec2 origin = e.Position().XY();
    const float rotation = e.Rotation();
    // Starts inside out, so the first corner replaces both limits.
    engine::Vec2 lo{1e30f, 1e30f};
    engine::Vec2 hi{-1e30f, -1e30f};
    for (const engine::Vec2 corner :
         {engine::Vec2{0, 0}, engine::Vec2{1, 0}, engine::Vec2{0, 1}, engine::Vec2{1, 1}}) {
        // Corners run from 0 to 1 across the sprite; subtracting the pivot makes it the centre of
        // rotation. A centred 2 by 2 sprite turned 45 degrees gets a box about 2.83 wide, so
        // points beside its slanted edges count as inside.
        const engine::Vec2 local{(corner.x - pivot.x) * size.x, (corner.y - pivot.y) * size.y};
        const engine::Vec2 w = origin + engine::Rotate(local, rotation);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    const bool sameDepth = std::fabs(p.z - e.Position().z) < 0.0001f;
    return sameDepth && p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

void SpriteOverlapChecker::RemapReferences(engine::ReferenceRemap& remap) {
    remap(sprite);
}

}  // namespace glissade
