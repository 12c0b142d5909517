#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/LevelFile.h"
#include "core/MoveRules.h"
#include "core/model/MapMove.h"
#include "engine/core/Scene.h"

namespace glissade {

// One move as the command line names it: X,Y,DX,DY, the block on square (X, Y) of the
// level's map flicked in direction (DX, DY), where DY > 0 is down the map
// (model::MapStep).
struct Flick {
    model::MapMove move;
    std::string text;  // as given, shown printably
};
// The flick of a move of the map, written as --flick takes it.
Flick FlickOf(const model::MapMove& move);

// Nothing when the text is not four whole numbers naming one of the eight directions: DX
// and DY each -1, 0 or 1 and not both 0.
std::optional<Flick> ParseFlick(const std::string& text);
// Every --flick of a command; on a bad one prints what is wrong and gives nothing.
std::optional<std::vector<Flick>> ParseFlickOptions(const std::vector<std::string>& texts);

// Starts the flick's move, as the replay tester does: straight on the block, without the
// drag rules. Gives what is wrong when it cannot (a square off the map, no block there).
std::optional<std::string> StartFlick(engine::Scene& scene, const LevelData& level,
                                      const Flick& flick);

// A flick that names no block is a fault of the command line; one that the rules refuse
// is an answer about the level.
struct PlayerFlick {
    std::optional<std::string> fault;
    MoveRefusal refusal = MoveRefusal::None;
};
// Starts the flick as the player's drag would, when the rules allow it.
PlayerFlick StartPlayerFlick(engine::Scene& scene, const LevelData& level, const Flick& flick);

}  // namespace glissade
