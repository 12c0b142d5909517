/*
 * Resolves the theme's index to a scheme in the shared list, as a null or an exception when there
 * is none.
 */
#include "theme/MenuColorTheme.h"

#include <stdexcept>

namespace glissade {

const ColorScheme* MenuColorTheme::FindColorScheme() const {
    if (!colorSchemeManager || colorSchemeIndex < 0)
        return nullptr;
    // Negatives are already gone; cast, they would become huge positions.
    const auto index = static_cast<std::size_t>(colorSchemeIndex);
    const auto& schemes = colorSchemeManager->colorSchemes;
    return index < schemes.size() ? &schemes[index] : nullptr;
}

const ColorScheme& MenuColorTheme::ColorScheme() const {
    if (const glissade::ColorScheme* scheme = FindColorScheme())
        return *scheme;
    throw std::out_of_range("the menu theme names no scheme of the list");
}

}  // namespace glissade
