#pragma once

// The layers of a level file drawn as text: the map and the circuit. Only content/
// includes this (it needs toml++).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/LevelFile.h"
#include "content/TomlReading.h"

namespace glissade {

// Characters the drawings keep for themselves; every other map character is a legend key.
constexpr char kWall = '#';
constexpr char kFloor = '.';
constexpr char kOutside = ' ';
constexpr char kWire = '+';

// One layer of the board, one character a square, top row first.
struct Drawing {
    std::string layer;              // the key it is drawn under, for messages
    std::vector<std::string> rows;  // each padded with kOutside to the width
    int width = 0;
    int firstLine = 0;  // the line of the file on which the top row stands

    int Height() const { return static_cast<int>(rows.size()); }
    // kOutside beyond the edges, so that neighbours can be looked at without bounds checks.
    char At(int column, int row) const;
    char At(Square s) const { return At(s.column, s.row); }
};

// Reads the layer drawn under `layer` in `root`. The first layer, the map, sets the
// board's size; a layer drawn over it (`board`) must have as many rows and none longer, so
// that every character lines up with the square below it.
Drawing ReadDrawing(std::string_view text, const std::filesystem::path& file,
                    const toml::table& root, std::string_view layer,
                    const Drawing* board = nullptr);

// The squares a circuit drawing wires, in map order; a wire must lie on the board.
std::vector<Square> WiredSquares(const std::filesystem::path& file, const Drawing& circuit,
                                 const Drawing& map);

}  // namespace glissade
