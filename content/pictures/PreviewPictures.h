#pragma once

#include <string>

#include "engine/render/Image.h"

namespace glissade {

// The shape of a level's preview on its tile, width over height: the room the tile leaves
// it between its padding and its title.
inline constexpr float kTilePreviewAspect = 0.585f;
// How round a preview's corners are, as a share of its width: those of the locked tile's
// card, so that open and locked tiles are cut alike.
inline constexpr float kPreviewCornerFraction = 0.08f;

// The picture name of a level's preview in the tile's shape, from the name of its preview.
std::string TilePreviewName(const std::string& previewName);

// Clears the picture outside a rectangle of its size with corners `cornerFraction` of its
// width round, the edge smoothed over a pixel: a preview drawn from the level (its
// backdrop runs to the picture's edge) takes the rounded shape of the card it sits on.
void RoundPreviewCorners(engine::Image& image, float cornerFraction = kPreviewCornerFraction);

}  // namespace glissade
