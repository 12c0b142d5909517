#pragma once

// Checks of a level as a whole, once its legend and drawings are read. Each throws a
// ContentError at the fault. Only content/ includes this (it needs toml++).

#include <filesystem>
#include <map>
#include <vector>

#include "content/LevelDrawing.h"
#include "content/LevelLegend.h"

namespace glissade {

// Where the map puts each legend key, in map order.
using Placements = std::map<char, std::vector<Square>>;

// A switch works only through a circuit layer.
void CheckSwitchWired(const std::filesystem::path& file, char symbol, const LegendEntry& entry,
                      bool hasCircuit);

// Every floor square is closed in by walls, so that no block can slide off the board.
void CheckClosedIn(const std::filesystem::path& file, const Drawing& map,
                   const std::vector<Square>& floor);

// Each paired pad the map places stands on one square and names a pad of its own kind that
// names it back.
void CheckPairs(const std::filesystem::path& file, const Legend& legend,
                const Placements& placements);

// A legend entry the map never uses is most likely a slip in the map.
void CheckLegendUsed(const std::filesystem::path& file, const Legend& legend,
                     const Placements& placements);

}  // namespace glissade
