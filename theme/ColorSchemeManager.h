#pragma once

#include <vector>

#include "theme/ColorScheme.h"

namespace glissade {

// The list of level looks; a level names its look by position in this list.
struct ColorSchemeManager {
    std::vector<ColorScheme> colorSchemes;
};

}  // namespace glissade
