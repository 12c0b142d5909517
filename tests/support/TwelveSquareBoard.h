#pragma once

// A board of the largest size the editor makes, 12 x 12 squares with its frame, with four
// blocks and six gadgets: what a player's own level is at its biggest. Its blocks keep to
// some directions, so that every position can be met (24,676 of them); the open board
// beside it, one block free to go every way, has more than half a million.

#include <string>

#include "content/LevelFile.h"

namespace glissade::testing {

inline constexpr const char* kTwelveSquareBoard = R"(guid = "5b0c6a4e-8f1d-4c2b-9e3a-7d6f5a4b3c21"
name = "twelve"
title = "Twelve Squares"
scheme = 2
gadgets = ["FloorStop", "FloorRotateNonStopping", "FloorVortex", "BlockZapper"]
par = 4

map = """
############
#a...#....x#
#..s...#...#
#.#...#..b.#
#..V....#..#
#...#...r..#
#.##....s..#
#c.....W.#.#
#...#..#...#
#..z.....d.#
#y....#....#
############
"""

[legend]
a = { block = "draggable", allow = ["right", "down"] }
b = { block = "draggable", allow = ["up", "down"] }
c = { block = "draggable", allow = ["left", "right"] }
d = { block = "draggable", allow = ["right", "left", "up"] }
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

inline LevelData OpenTwelveSquareBoard() {
    std::string text = kTwelveSquareBoard;
    const std::string restricted =
        "d = { block = \"draggable\", allow = [\"right\", \"left\", \"up\"] }";
    text.replace(text.find(restricted), restricted.size(), "d = { block = \"draggable\" }");
    return ParseLevel(text, "open-twelve.toml", 6);
}

}  // namespace glissade::testing
