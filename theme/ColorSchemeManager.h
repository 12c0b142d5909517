#pragma once

#include <string_view>
#include <vector>

#include "theme/ColorScheme.h"

namespace glissade {

// The list of level looks; a level names its look by position in this list.
struct ColorSchemeManager {
    std::vector<ColorScheme> colorSchemes;

    // The position of the scheme of that name; -1 when none has it.
    int IndexOf(std::string_view name) const {
        for (std::size_t i = 0; i < colorSchemes.size(); ++i) {
            if (colorSchemes[i].Name == name)
                return static_cast<int>(i);
        }
        return -1;
    }
    // The scheme a level of scheme `levelScheme` is drawn in when the player has chosen
    // the scheme named `chosen` for every level: that one, or the level's own when the
    // choice is empty or names no scheme of the list.
    int ShownScheme(int levelScheme, std::string_view chosen) const {
        const int index = chosen.empty() ? -1 : IndexOf(chosen);
        return index >= 0 ? index : levelScheme;
    }
};

}  // namespace glissade
