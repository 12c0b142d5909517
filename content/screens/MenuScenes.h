#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "content/GameAssets.h"
#include "engine/core/Engine.h"

namespace glissade {

// The menu screens: home, settings, progress, credits, reset, the level editor and the
// player's own levels, each by the name
// the command line knows it by, its build index (flow/BuildIndex.h) and how it is built.
struct MenuScene {
    std::string_view name;
    int buildIndex;
    void (*build)(engine::Scene& scene, const GameAssets& assets);
};
extern const std::array<MenuScene, 7> kMenuScenes;
// The build index of a menu screen's name, if it is one.
std::optional<int> MenuSceneBuildIndex(std::string_view name);

// Registers every screen of kMenuScenes. The assets' session must hold the catalogue.
void RegisterMenuScenes(engine::Engine& engine, std::shared_ptr<const GameAssets> assets);

}  // namespace glissade
