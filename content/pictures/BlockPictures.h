#pragma once

#include "engine/render/Image.h"

namespace glissade {

// The pictures of blocks and what is drawn on them: the body and its glow, the arrow decals
// of the allowed directions, the drag arrow, the move count's plate and digits, the marks of
// the gadgets a block carries and the trail it may leave, and a bot's heading, turn and order
// marks. Each is white or grey on transparent, for tinting, and the marks that sit on a block are
// painted at the block's own scale, so that a decal drawn as large as the block lines up with it.
//
// A bot's turn marks: "bot-turn-clockwise" and "bot-turn-anticlockwise", a curved arrow
// round the middle of the bot showing which way it turns when it is blocked.
// The mark of a block that paints is a paint drop over its outline, two pictures so that
// the drop and its outline can take two contrasting colours.
void AddBlockPictures(engine::PictureRegistry& registry);

// The size of a block's picture, in units (a little under a square), and its corners.
inline constexpr float kBlockPictureSide = 0.9f;
inline constexpr float kBlockPictureCorner = 0.18f * kBlockPictureSide;

}  // namespace glissade
