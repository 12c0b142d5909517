#pragma once

#include <memory>

#include <vector>

#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "engine/core/Engine.h"
#include "flow/BuildIndex.h"
#include "progress/LevelManager.h"

namespace glissade {

class LevelRecorder;

// The entity of the test scene that holds the testers; it survives the level loads they
// make, so that their sequences run on from level to level.
inline constexpr const char* kLevelPlayerEntityName = "Level Player";

// Registers every level of the catalogue with the engine at its build index, each built
// from its level file in the assets' content folder, so that levels load by index
// (engine.LoadScene) as the menus and the testers load them. Throws ContentError when a
// level file cannot be read.
// Gives the levels read, in catalogue order, for whatever else needs them (previews).
std::vector<std::shared_ptr<const LevelData>> RegisterLevelScenes(
    engine::Engine& engine, std::shared_ptr<const GameAssets> assets,
    const LevelManager& catalogue);

// Registers the test scene: the testers on one entity, looking levels up in `catalogue`;
// the random-play tester mails the record of `recorder` (may be empty) on a problem.
void RegisterTestScene(engine::Engine& engine, std::shared_ptr<const LevelManager> catalogue,
                       std::shared_ptr<LevelRecorder> recorder);

}  // namespace glissade
