#pragma once

#include <vector>

#include "theme/PatternScheme.h"

namespace glissade {

// The surface looks levels take in turn, by their place in the level list (data/patterns.toml).
struct PatternSchemeManager {
    std::vector<PatternScheme> patternSchemes;
};

}  // namespace glissade
