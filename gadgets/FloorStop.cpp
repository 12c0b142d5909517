/*
 * Tints the pad's own sprite and its badge symbol with the level's stop colour once, on creation,
 * skipping whichever part is absent and both when there is no colour scheme.
 */
#include "gadgets/FloorStop.h"

#include "engine/core/Entity.h"
#include "engine/render/SpriteRenderer.h"
#include "gadgets/PadBadge.h"
#include "theme/ColorScheme.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

void FloorStop::OnCreate() {
    const ColorScheme* scheme = LevelColorScheme(GetScene());
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (scheme && sprite)
        sprite->SetColor(scheme->stop);
    if (auto* badge = GetComponent<PadBadge>(); badge && scheme)
        badge->SetSymbolColor(scheme->stop);
}

}  // namespace glissade
