#pragma once

// Checks of a level as a whole, once its legend and drawings are read. Each throws a
// ContentError at the fault. Only content/ includes this (it needs toml++).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/LevelDrawing.h"
#include "content/LevelLegend.h"

namespace glissade {

struct BoardModel;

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

// The level holds no more blocks, pads, switches and wired gadgets than a level may
// (LevelLimits.h); the fault is told at the first square past the limit.
void CheckLimits(const std::filesystem::path& file, const Drawing& map, const LevelData& level);

// A level that could never be won: no goal (a target, or the final level's final piece), or no
// block that the player can flick in any direction. `mapNode` is the map's
// value, where faults of the level as a whole are told.
void CheckPlayable(const std::filesystem::path& file, const toml::node& mapNode, const Drawing& map,
                   const Legend& legend, const LevelData& level);

// A circuit with no switch leaves every gadget on it switched on for good, as if it were
// not wired: most likely a switch is missing. Logged as a warning, since such a level can
// still be played.
void WarnUnswitchedCircuit(const std::filesystem::path& file, const toml::node& circuitNode,
                           const LevelData& level);

// Vortices that can send a block round for ever: a block sliding into one comes out of its
// pair the same way and (past any vortices it meets) back into one it has passed, without
// end. Played on the board model with a lone block and every wire live, since blocks that
// might stand in the way can move off and a vortex switched off can be switched on.
struct VortexLoop {
    Square vortex;    // the vortex a block enters
    std::string way;  // the way it slides in, such as "left" or "up and right"
};
std::optional<VortexLoop> FindVortexLoop(const LevelData& level);
// The same for a level whose board model is already built.
std::optional<VortexLoop> FindVortexLoop(const LevelData& level, const BoardModel& model);

// Warns of a vortex loop at the vortex's square in the map: the game stops such a block
// nowhere, so a shipped level must not have one, but a board made to test rules may.
void WarnVortexLoops(const std::filesystem::path& file, const Drawing& map, const LevelData& level);

// A legend entry the map never uses is most likely a slip in the map.
void CheckLegendUsed(const std::filesystem::path& file, const Legend& legend,
                     const Placements& placements);

}  // namespace glissade
