#pragma once

// Whether the game itself plays a board as the solver does: the solver's solution flicked
// move by move in a headless level scene with the real physics, as `solve --record` does.
// The editor asks before it saves a board the player has not solved by hand, and refuses a
// board on which the two part, saying where in a plain sentence.

#include <string>
#include <vector>

#include "content/BoardModelBuilder.h"
#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "core/model/BoardRules.h"
#include "play/SolutionPlayback.h"

namespace glissade {

struct ModelAgreement {
    bool agreed = false;
    int moves = 0;        // moves of the solution played
    int partsAtMove = 0;  // from 1: the move after which the two part; 0 when they agree
    // Empty when they agree, else one plain sentence: "The game and the solver part at move 3
    // of 7 (the block on column 2, row 4 flicked right): the block at (5, 4) stands at (6, 4)
    // in the game."
    std::string sentence;
    std::vector<std::string> differences;  // every difference after that move
};

// Plays `solution` (the solver's, from the board's start) in a scene of its own that saves,
// records and sends nothing: no file of any data folder is touched.
ModelAgreement CheckModelAgreement(const GameAssets& assets, const LevelData& level,
                                   const std::vector<model::Move>& solution);

// What a playback of the solution says, as CheckModelAgreement gives it.
ModelAgreement DescribePlayback(const Playback& playback, const BoardModel& model,
                                const std::vector<model::Move>& solution);

}  // namespace glissade
