/*
 * Directions become steps through the step tables, and steps become directions by searching those
 * same tables, so the two stay inverse. The model conversions find the block on a square, or the
 * square of a block. The recording conversions also flip the vertical axis and remove or restore
 * the rotation, so a round trip needs the same height and rotation both ways.
 */
#include "core/model/MapMove.h"

#include "core/model/GridRules.h"

namespace glissade::model {

Step MapStep(int direction) {
    const int d = Wrap(direction);
    return {kColumnStep[d], kRowStep[d]};
}

std::optional<int> DirectionOfMapStep(Step step) {
    for (int d = 0; d < kDirections; ++d) {
        if (MapStep(d) == step)
            return d;
    }
    return std::nullopt;
}

std::string FlickText(const MapMove& move) {
    const Step step = MapStep(move.direction);
    return std::to_string(move.column) + "," + std::to_string(move.row) + "," +
           std::to_string(step.dx) + "," + std::to_string(step.dy);
}

std::optional<Move> ToModelMove(const Layout& layout, const Board& board, const MapMove& move) {
    // Off-map coordinates must be turned away before they reach Square and BlockOn.
    if (move.column < 0 || move.row < 0 || move.column >= layout.width || move.row >= layout.height)
        return std::nullopt;
    const int block = board.BlockOn(layout.Square(move.column, move.row));
    if (block < 0)
        return std::nullopt;
    return Move{static_cast<std::uint8_t>(block), static_cast<std::uint8_t>(Wrap(move.direction)),
                false};
}

MapMove ToMapMove(const Layout& layout, const Board& board, Move move) {
    const int square = board.blocks[move.block].square;
    return {layout.Column(square), layout.Row(square), Wrap(move.direction)};
}

// With height 10, row 2 becomes y 7; direction 1 under rotation 3 gives -2, which MapStep wraps to
// 6.
RecordedFrameMove ToRecordedFrame(const MapMove& move, int height, int rotation) {
    // The map's rows grow downwards, the scene's y upwards.
    const Step own = MapStep(move.direction - rotation);
    return {move.column, height - 1 - move.row, {own.dx, -own.dy}};
}

std::optional<MapMove> FromRecordedFrame(const RecordedFrameMove& move, int height, int rotation) {
    const std::optional<int> own = DirectionOfMapStep({move.direction.dx, -move.direction.dy});
    if (!own)
        return std::nullopt;
    return MapMove{move.x, height - 1 - move.y, Wrap(*own + rotation)};
}

}  // namespace glissade::model
