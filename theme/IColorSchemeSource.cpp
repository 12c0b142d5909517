#include "theme/IColorSchemeSource.h"

#include <stdexcept>

#include "engine/core/Scene.h"

namespace glissade {

const ColorScheme* LevelColorScheme(const engine::Scene& scene) {
    const auto* source = scene.FindObjectOfType<IColorSchemeSource>();
    if (!source)
        return nullptr;
    try {
        return &source->ColorScheme();
    } catch (const std::out_of_range&) {
        return nullptr;  // a controller without a level (the home screen's)
    }
}

}  // namespace glissade
