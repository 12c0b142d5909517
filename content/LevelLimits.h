#pragma once

// How big a level file may be. The limits keep every level playable on a phone and within
// what the board model holds (the solver, the hints and the crosscheck all work on the
// model): a board the model cannot hold could be played but never checked.

#include <cstddef>

#include "core/model/Board.h"

namespace glissade {

// The camera fits the whole board on the screen: on a phone a square of a 24-square side is
// still a few millimetres across, enough to aim a flick at (the widest shipped level has 17).
inline constexpr int kMaxLevelColumns = 24;
inline constexpr int kMaxLevelRows = 24;
// Blocks the map places, bots included.
inline constexpr int kMaxLevelBlocks = model::kMaxBlocks;
inline constexpr int kMaxLevelPads = 64;
inline constexpr int kMaxLevelSwitches = model::kMaxSwitches;
// Targets, rotation pads and vortices standing on the circuit.
inline constexpr int kMaxLevelWiredGadgets = model::kMaxSwitchables;
// A hand-written level of the largest size, legend and comments included, is a few
// kilobytes; the file is read whole, so anything far beyond that is refused unread.
inline constexpr std::size_t kMaxLevelFileBytes = 64 * 1024;

static_assert(kMaxLevelColumns * kMaxLevelRows <= model::kMaxSquares);
static_assert(kMaxLevelPads <= 127, "the board model numbers pads in a signed byte");

}  // namespace glissade
