#pragma once

#include <string>

namespace glissade {

// One look of a level's surfaces: the picture its floor tiles show and the texture laid
// over its walls, by picture name; either may be empty (the plain look). blockPattern is
// kept with the data but nothing draws it.
struct PatternScheme {
    std::string Name;
    std::string floorPattern;
    std::string wallPattern;
    std::string blockPattern;
};

}  // namespace glissade
