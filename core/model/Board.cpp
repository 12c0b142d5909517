#include "core/model/Board.h"

#include <cstring>

namespace glissade::model {

namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

}  // namespace

std::uint64_t PositionHash(const Board& board) {
    std::uint64_t h = 0x243F6A8885A308D3ull;
    for (int i = 0; i < board.blockCount; ++i) {
        std::uint64_t word = 0;
        std::memcpy(&word, &board.blocks[static_cast<std::size_t>(i)], sizeof word);
        h = Mix(h, word);
    }
    h = Mix(h, (static_cast<std::uint64_t>(board.switchedOn) << 32) | board.pressed);
    h = Mix(h, (static_cast<std::uint64_t>(board.blockCount) << 8) | board.flags);
    for (std::uint64_t word : board.trails)
        h = Mix(h, word);
    return h;
}

bool SamePosition(const Board& a, const Board& b) {
    return a.blockCount == b.blockCount && a.flags == b.flags && a.switchedOn == b.switchedOn &&
           a.pressed == b.pressed && a.blocks == b.blocks && a.trails == b.trails;
}

}  // namespace glissade::model
