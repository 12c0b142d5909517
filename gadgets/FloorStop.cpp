#include "gadgets/FloorStop.h"

#include "engine/core/Entity.h"
#include "engine/render/SpriteRenderer.h"
#include "theme/ColorScheme.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

void FloorStop::OnCreate() {
    const ColorScheme* scheme = LevelColorScheme(GetScene());
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (scheme && sprite)
        sprite->SetColor(scheme->stop);
}

}  // namespace glissade
