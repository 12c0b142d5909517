#pragma once

#include <memory>

#include "content/GameAssets.h"
#include "engine/core/Engine.h"

namespace glissade {

// Registers the scenes of the levels the game makes (the daily puzzle, the endless run's
// level), each built from the level the assets' GeneratedLevels holds when it loads.
void RegisterGeneratedScenes(engine::Engine& engine, std::shared_ptr<const GameAssets> assets);

}  // namespace glissade
