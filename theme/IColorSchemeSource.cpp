#include "theme/IColorSchemeSource.h"

#include "engine/core/Scene.h"

namespace glissade {

const ColorScheme* LevelColorScheme(const engine::Scene& scene) {
    const auto* source = scene.FindObjectOfType<IColorSchemeSource>();
    return source ? source->FindColorScheme() : nullptr;
}

}  // namespace glissade
