#pragma once

#include "engine/audio/SoundRegistry.h"

namespace glissade {

// Makes every sound the game plays (the completion chimes "tada-1" to "tada-N" and the quiet
// effects named in core/GameSounds.h) and adds it to `registry`.
void AddGameSounds(engine::SoundRegistry& registry);

}  // namespace glissade
