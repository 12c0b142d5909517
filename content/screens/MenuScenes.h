#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "content/GameAssets.h"
#include "engine/core/Engine.h"

namespace glissade {

// The menu screens by name, for the command line: home, settings, progress, credits and
// reset, with their build indexes.
struct MenuSceneName {
    const char* name;
    int buildIndex;
};
extern const MenuSceneName kMenuScenes[5];
// The build index of a menu screen's name, if it is one.
std::optional<int> MenuSceneBuildIndex(std::string_view name);

// Registers the home screen and the menus. The assets' session must hold the catalogue.
void RegisterMenuScenes(engine::Engine& engine, std::shared_ptr<const GameAssets> assets);

}  // namespace glissade
