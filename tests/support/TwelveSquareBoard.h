#pragma once

// A board of the largest size the editor makes, 12 x 12 squares with its frame, with four
// blocks and six gadgets: what a player's own level is at its biggest.

#include "content/LevelFile.h"

namespace glissade::testing {

inline constexpr const char* kTwelveSquareBoard = R"(guid = "5b0c6a4e-8f1d-4c2b-9e3a-7d6f5a4b3c21"
name = "twelve"
title = "Twelve Squares"
scheme = 2
gadgets = ["FloorStop", "FloorRotateNonStopping", "FloorVortex", "BlockZapper"]
par = 1

map = """
############
#a.....#..x#
#..s.......#
#.....#..b.#
#..V.......#
#.......r..#
#.##....s..#
#c.....W...#
#......#...#
#..z.....d.#
#y.........#
############
"""

[legend]
a = { block = "draggable" }
b = { block = "draggable" }
c = { block = "draggable" }
d = { block = "draggable" }
s = { pad = "stop" }
r = { pad = "rotate", rotate = 90 }
z = { pad = "zapper" }
V = { pad = "vortex", pair = "W" }
W = { pad = "vortex", pair = "V" }
x = { pad = "target" }
y = { pad = "target" }
)";

inline LevelData TwelveSquareBoard() {
    return ParseLevel(kTwelveSquareBoard, "twelve.toml", 6);
}

}  // namespace glissade::testing
