#pragma once

#include "content/LevelFile.h"
#include "core/model/Board.h"

namespace glissade {

// A level's board model: what never changes, and the board as the level starts.
struct BoardModel {
    model::Layout layout;
    model::Board board;
};

// Builds the board model of a level file, as the level scene would stand after its first
// frame (wires dead, switches under blocks pressed). Throws ContentError for a level the
// model cannot hold: a pad kind it does not know, or a board, block count or wiring beyond
// its fixed sizes.
BoardModel BuildBoardModel(const LevelData& level);

// The model's square of a map square, and back.
inline int ModelSquare(const LevelData& level, Square s) {
    return s.row * level.width + s.column;
}

}  // namespace glissade
