#pragma once

#include <optional>
#include <string>

#include "app/Options.h"

namespace glissade {

// Prints the save game's statistics as comma-separated text, or starts a new game.
int RunProgress(const CommonOptions& common, bool reset);

// Prints the sound setting, or changes it ("on" or "off") and saves it.
int RunSettings(const CommonOptions& common, const std::optional<std::string>& sound);

}  // namespace glissade
