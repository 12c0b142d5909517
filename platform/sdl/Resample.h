#pragma once

#include "engine/render/Image.h"

namespace platform {

// The picture at another size in pixels (each side at least 1), filtered with a tent as
// wide as a pixel of the larger of the two sizes, colours weighted by coverage. The user
// interface draws its pictures from such copies pixel for pixel, so that a rounded corner
// keeps its smooth edge at any scale even where the renderer samples the nearest texel
// (SDL's software renderer).
engine::Image Resample(const engine::Image& picture, int width, int height);

}  // namespace platform
