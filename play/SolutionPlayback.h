#pragma once

// A solution found on the board model, played through the physics in a headless level
// scene as the player would flick it: the proof that a par holds in the game itself.

#include <optional>
#include <string>
#include <vector>

#include "content/BoardModelBuilder.h"
#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "core/model/BoardRules.h"

namespace glissade {

class GameSession;

// The moves one after another from `start`, as --flick arguments.
std::vector<std::string> FlickTexts(const model::Layout& layout, const model::Board& start,
                                    const std::vector<model::Move>& moves);

struct Playback {
    bool complete = false;  // the level was complete after the last move, and not before
    int movesPlayed = 0;    // moves the physics played to their end
    // The first move after which the physics and the model part, with every difference.
    std::optional<std::string> disagreement;
    // What stopped the playback: a flick refused or never ending, the level complete early
    // or not at all.
    std::optional<std::string> fault;
};

// Plays the moves from the level's start. A recorder in `assets` hears every move, as in a
// played game.
Playback PlaySolution(GameSession& session, const GameAssets& assets, const LevelData& level,
                      const BoardModel& model, const std::vector<model::Move>& moves);

}  // namespace glissade
