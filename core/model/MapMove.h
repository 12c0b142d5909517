#pragma once

// One move as every tool names it: the block on a square of the level's map flicked along
// a direction of the map. The command line's flicks, the solver's answers, the hints and
// the recordings each hold a move in a frame of their own; they convert through this one,
// here and nowhere else.

#include <optional>
#include <string>

#include "core/model/Board.h"
#include "core/model/BoardRules.h"

namespace glissade::model {

struct MapMove {
    int column = 0;
    int row = 0;        // counted down the map, top row first
    int direction = 0;  // eighths counter-clockwise from right, on the map as it is seen
    friend bool operator==(const MapMove&, const MapMove&) = default;
};

// A step to a neighbouring square, each component -1, 0 or 1.
struct Step {
    int dx = 0;
    int dy = 0;
    friend bool operator==(const Step&, const Step&) = default;
};

// The command line's frame (--flick X,Y,DX,DY): the step with DY > 0 down the map.
Step MapStep(int direction);
// Nothing for (0, 0) or a step longer than one square.
std::optional<int> DirectionOfMapStep(Step step);
// "X,Y,DX,DY", as --flick takes it.
std::string FlickText(const MapMove& move);

// The model's frame: the block by its index on the board. Nothing when no block stands on
// the move's square, or the square is off the map.
std::optional<Move> ToModelMove(const Layout& layout, const Board& board, const MapMove& move);
MapMove ToMapMove(const Layout& layout, const Board& board, Move move);

// The recording's frame: the block's square as a cell of the scene (x to the right, y up
// from the bottom row) and the move's direction in the block's own frame, y up: a block a
// pad has turned by `rotation` eighths is flicked along its own axes.
struct RecordedFrameMove {
    int x = 0;
    int y = 0;
    Step direction;
    friend bool operator==(const RecordedFrameMove&, const RecordedFrameMove&) = default;
};
RecordedFrameMove ToRecordedFrame(const MapMove& move, int height, int rotation);
// Nothing when the recorded direction is not a step to a neighbouring square.
std::optional<MapMove> FromRecordedFrame(const RecordedFrameMove& move, int height, int rotation);

}  // namespace glissade::model
