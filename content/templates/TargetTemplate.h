#pragma once

#include "engine/core/Scene.h"

namespace glissade {

// A target pad: its picture and a trigger area covering the square.
engine::Template TargetTemplate();

}  // namespace glissade
