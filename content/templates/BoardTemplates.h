#pragma once

#include <vector>

#include "engine/core/Scene.h"
#include "engine/tilemap/Tilemap.h"

namespace glissade {

// The "Wall" layer: one tile per wall square, each with its own solid collider, in the
// scheme's wall colour.
engine::Template WallTemplate(std::vector<engine::Cell> cells);
// The "Floor" layer under everything, tagged FloorAreaCamera::floorAreaTag, in the scheme's
// floor colour.
engine::Template FloorTemplate(std::vector<engine::Cell> cells);

}  // namespace glissade
