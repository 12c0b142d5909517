#pragma once

#include <vector>

#include "engine/render/Image.h"

namespace platform {

// The order in which a picture's pixels vanish while it dissolves: a cloudy noise,
// ranked so that dissolving by `amount` removes that fraction of the visible pixels.
class DissolvePattern {
  public:
    explicit DissolvePattern(const engine::Image& picture);

    // The picture with `amount` (0 to 1) of it gone, its remaining edge softened.
    engine::Image Remaining(const engine::Image& picture, float amount) const;
    // White where the picture is just burning away, to be added on top of Remaining.
    engine::Image Edge(const engine::Image& picture, float amount) const;

  private:
    std::vector<float> rank_;  // per pixel, 0 to 1 over the visible ones
};

}  // namespace platform
