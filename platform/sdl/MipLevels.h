#pragma once

#include "engine/render/Image.h"

namespace platform {

// Smaller versions of a picture, each 2^(-1/4) the size of the one before, down to a few
// pixels. Drawing a picture from a version much larger or smaller than it shows on screen
// loses its smooth edges where the renderer samples the nearest texel (SDL's software
// renderer does, in every draw of the world): pixels are skipped, or doubled into steps.
// From the version picked here the renderer only ever shrinks, and by less than 2^(1/4)
// (about 1.19), which keeps them.
inline constexpr int kMipStepsPerOctave = 4;
inline constexpr int kMipSmallestSide = 4;

// The version to draw `picture` from when it shows `minification` times smaller than its
// own pixels (picture pixels per screen pixel): the smallest one still at least that size
// on screen, 0 (the picture itself) when it is drawn at its size or larger.
int MipLevelFor(const engine::Image& picture, float minification);

// The version `level` of the picture (0 is the picture itself): each side 2^(-level/4) of
// the picture's, rounded, at least 1 pixel, averaged from the whole picture (colours by
// coverage), with pixelsPerUnit scaled to match.
engine::Image MipLevel(const engine::Image& picture, int level);

}  // namespace platform
