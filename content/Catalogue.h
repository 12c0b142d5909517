#pragma once

#include <filesystem>
#include <memory>

#include "progress/AchievementManager.h"
#include "progress/LevelManager.h"

namespace glissade {

// The gadget thresholds from achievements.toml. Throws ContentError unless there is one
// entry per gadget, in gadget order, with thresholds that never decrease.
AchievementManager LoadAchievements(const std::filesystem::path& file);

// The level list from catalogue.toml, each level read from its file (levels/NAME.toml),
// with the completion messages and the achievements. Level i is scene 6 + i.
LevelManager LoadCatalogue(const std::filesystem::path& contentFolder, int schemeCount);

}  // namespace glissade
