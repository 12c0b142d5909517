#pragma once

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace glissade {

// A hand pointing up with its index finger, the one that shows a new player how to drag a
// block: light with a dark outline, so that it reads on every floor and over every block.
inline constexpr const char* kHandPicture = "teaching-hand";
// Its size in world units as drawn over the board, and where the fingertip is in it (the
// sprite's pivot: 0 to 1 from the bottom left), so that the tip is what moves along.
inline constexpr engine::Vec2 kHandSize{1.04f, 1.3f};
inline constexpr engine::Vec2 kHandFingertip{0.4f, 0.97f};

void AddHandPicture(engine::PictureRegistry& registry);

}  // namespace glissade
