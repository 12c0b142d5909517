#pragma once

#include <vector>

#include "engine/render/Image.h"

namespace platform {

// The picture followed by versions of half the size each, down to a few pixels. Drawing
// a picture much smaller than it is from the full size skips pixels (SDL's software
// renderer samples the nearest one) and loses the smooth edges; a level near the size on
// screen keeps them.
std::vector<engine::Image> MipLevels(const engine::Image& picture);

}  // namespace platform
