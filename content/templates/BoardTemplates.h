#pragma once

#include <vector>

#include "engine/core/Scene.h"
#include "engine/tilemap/Tilemap.h"
#include "theme/ColorScheme.h"

namespace glissade {

// The "Wall" layer: one tile per wall square, each with its own solid collider.
engine::Template WallTemplate(std::vector<engine::Cell> cells, const ColorScheme& scheme);
// The "Floor" layer under everything, tagged "Floor Area" for the camera.
engine::Template FloorTemplate(std::vector<engine::Cell> cells, const ColorScheme& scheme);

}  // namespace glissade
