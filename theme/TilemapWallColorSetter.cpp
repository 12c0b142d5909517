/*
 * Looks up the scene's colour scheme and passes its wall colour to the tilemap; lacking either
 * one, it changes nothing.
 */
#include "theme/TilemapWallColorSetter.h"

#include "engine/core/Entity.h"
#include "engine/tilemap/Tilemap.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

void TilemapWallColorSetter::OnCreate() {
    const ColorScheme* scheme = SceneColorScheme(GetScene());
    if (!scheme)
        return;
    if (auto* tilemap = GetComponent<engine::Tilemap>())
        tilemap->SetTint(scheme->wall);
}

}  // namespace glissade
