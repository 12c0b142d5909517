/*
 * Tints the arrow decal in the level's colour scheme on creation; without a scheme or a sprite it
 * changes nothing.
 */
#include "input/DraggableBlockArrow.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

void DraggableBlockArrow::OnCreate() {
    const ColorScheme* scheme = LevelColorScheme(GetScene());
    if (auto* sprite = GetComponent<engine::SpriteRenderer>(); sprite && scheme) {
        sprite->SetColor(scheme->blockArrow);
    }
}

}  // namespace glissade
