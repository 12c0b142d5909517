#pragma once

#include "engine/render/Image.h"

namespace glissade {

// The sound button's icons, white on transparent for tinting, in a square box: a speaker
// with two sound waves, and the same speaker with a cross where the waves were. Bold lines
// (a twelfth of the box) so that they read at 60 pixels.
inline constexpr const char* kSoundOnIcon = "sound-on";
inline constexpr const char* kSoundOffIcon = "sound-off";

// Paints both icons into `registry` under those names.
void AddSoundIcons(engine::PictureRegistry& registry);

}  // namespace glissade
