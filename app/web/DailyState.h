#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace glissade {

// The day's puzzle as the home screen has it, for the page's scripts (the browser tests
// compare it with the desktop's), as JSON:
//   date       the day (UTC), "" before the home screen asked for it
//   ready      whether it is made; text: its level file, once made
//   ms         from the asking to the level; searchMs: the frames' slices spent on it
std::string DailyPageState(engine::Engine& engine);

}  // namespace glissade
