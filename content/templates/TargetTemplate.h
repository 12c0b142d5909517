#pragma once

#include "engine/core/Scene.h"
#include "theme/ColorScheme.h"

namespace glissade {

// A target pad: its picture and a trigger area covering the square.
engine::Template TargetTemplate(const ColorScheme& scheme);

}  // namespace glissade
