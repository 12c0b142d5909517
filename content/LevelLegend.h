#pragma once

// The `[legend]` table of a level file. Only content/ includes this (it needs toml++).

#include <filesystem>
#include <map>
#include <optional>

#include "content/LevelFile.h"
#include "content/TomlReading.h"
#include "progress/SceneReference.h"

namespace glissade {

// What one legend character places, read and checked; the map says where.
struct LegendEntry {
    std::optional<LevelBlockEntry> block;  // its square is left for the map to give
    std::optional<LevelPadEntry> pad;      // likewise
    std::optional<char> pair;              // paired pads: the other pad's legend key
    const toml::node* source = nullptr;    // the entry in the file, for faults found later
};

using Legend = std::map<char, LegendEntry>;

// Whether a character may be a legend key: printable ASCII other than the map's own
// characters ('#', '.' and space).
bool IsLegendKey(char c);

// Reads the legend table (`node`, null when the level has none). `ref` says which gadgets
// the level declares, for the settings that need one.
Legend ReadLegend(const std::filesystem::path& file, const toml::node* node,
                  const SceneReference& ref);

}  // namespace glissade
