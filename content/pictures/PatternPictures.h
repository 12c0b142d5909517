#pragma once

#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace glissade {

// The surface textures of the pattern schemes (data/patterns.toml), grey for tinting.
// They must never get in the way of reading the board, so they stay faint: a floor
// pattern is the plain floor tile with a texture that moves its shade by a few percent at
// most, and a wall pattern, multiplied over the wall tiles, darkens them by at most
// kWallPatternDepth. A floor pattern is one tile (one unit square); a wall pattern is two
// units square and runs on seamlessly from one tile into the next.
inline constexpr float kFloorPatternDepth = 0.035f;
inline constexpr float kWallPatternDepth = 0.07f;

std::vector<std::string> FloorPatternNames();
std::vector<std::string> WallPatternNames();

void AddPatternPictures(engine::PictureRegistry& registry);

}  // namespace glissade
