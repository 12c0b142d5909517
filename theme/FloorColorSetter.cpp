/*
 * Looks the scene's colours up once and hands the floor colour to the sprite or, failing that, the
 * tilemap; without colours or either component, nothing changes.
 */
#include "theme/FloorColorSetter.h"

#include "engine/core/Entity.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

void FloorColorSetter::OnCreate() {
    const ColorScheme* scheme = SceneColorScheme(GetScene());
    if (!scheme)
        return;
    if (auto* sprite = GetComponent<engine::SpriteRenderer>())
        sprite->SetColor(scheme->floor);
    else if (auto* tilemap = GetComponent<engine::Tilemap>())
        tilemap->SetTint(scheme->floor);
}

}  // namespace glissade
