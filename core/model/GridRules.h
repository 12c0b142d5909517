#pragma once

// The grid's rules about directions, in eighths of a turn counter-clockwise from right
// (Board.h): how a flick snaps onto the directions a block allows, how allowed directions
// turn with the block, and which heading a bot takes. The board model plays by them and the
// scene's components call them, so that the physics only moves blocks and finds contacts.

#include <cstdint>

#include "core/model/Board.h"

namespace glissade::model {

constexpr int Wrap(int direction) {
    return direction & 7;
}

// A direction mask turned by `eighths`: bit d moves to bit d + eighths.
constexpr std::uint8_t TurnMask(std::uint8_t mask, int eighths) {
    const int e = Wrap(eighths);
    return static_cast<std::uint8_t>(((mask << e) | (mask >> (8 - e))) & 0xff);
}

// The directions a block allows in its own frame after `mover` has merged into it: the
// union is taken on the map, each block's own directions turned by its rotation.
constexpr std::uint8_t MergedAllow(std::uint8_t allow, int rotation, std::uint8_t moverAllow,
                                   int moverRotation) {
    return static_cast<std::uint8_t>(allow | TurnMask(moverAllow, moverRotation - rotation));
}

// Where a flick along `own` snaps: the nearest direction of `allow` less than a quarter
// turn away; of two as near, the first counter-clockwise from right. -1 when no allowed
// direction is that near. `own` is the flick's direction in the block's own frame,
// counter-clockwise from right and less than a full turn, in units of which `eighth` make
// an eighth of a turn: 1 for the model's whole eighths, 45 for a drag's angle in degrees,
// which so keeps the rounding of the angle it was measured in.
template <class Angle>
constexpr int SnapDirection(std::uint8_t allow, Angle own, Angle eighth = Angle{1}) {
    const Angle turn = static_cast<Angle>(kDirections) * eighth;
    Angle best = turn;
    int chosen = -1;
    for (int d = 0; d < kDirections; ++d) {
        if (!((allow >> d) & 1u))
            continue;
        const Angle e = static_cast<Angle>(d) * eighth;
        const Angle apart = own > e ? own - e : e - own;
        const Angle around = turn - apart;
        const Angle distance = around < apart ? around : apart;
        if (distance < best) {
            best = distance;
            chosen = d;
        }
    }
    return best >= static_cast<Angle>(2) * eighth ? -1 : chosen;
}

// A bot tries its heading, then turns by `turn` and tries again, this many headings in all.
inline constexpr int kBotAttempts = 4;

// Whether a block may step along map direction `d`, given which neighbouring squares are
// free (free(d) for the square one step along d): the square ahead must be, and a
// diagonal step never squeezes past a corner.
template <class Free>
constexpr bool MayStep(int d, Free free) {
    if (!free(Wrap(d)))
        return false;
    return !IsDiagonal(d) || (free(Wrap(d - 1)) && free(Wrap(d + 1)));
}

// The heading a bot takes in its own frame: the first of its tries (`heading`, then turned
// by `turn` each time) along which it may step, seen on the map through its `rotation`
// (a bot a pad has turned moves turned with it). -1 when it is boxed in.
template <class Free>
constexpr int BotHeading(int heading, int turn, int rotation, Free free) {
    for (int k = 0; k < kBotAttempts; ++k) {
        const int own = Wrap(heading + k * turn);
        if (MayStep(Wrap(own + rotation), free))
            return own;
    }
    return -1;
}

}  // namespace glissade::model
