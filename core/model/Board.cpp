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
    // Most boards have no block that paints: their trail words are all zero and need no mixing. A
    // painted word mixes in with its place, so that the same paint in another word differs.
    for (std::size_t w = 0; w < board.trails.size(); ++w) {
        if (board.trails[w] != 0)
            h = Mix(h, board.trails[w] ^ (static_cast<std::uint64_t>(w) << 58));
    }
    return h;
}

bool SamePosition(const Board& a, const Board& b) {
    // Slots past the block count are zero on every board, so the used ones say it all.
    return a.blockCount == b.blockCount && a.flags == b.flags && a.switchedOn == b.switchedOn &&
           a.pressed == b.pressed &&
           std::memcmp(a.blocks.data(), b.blocks.data(), a.blockCount * sizeof(BlockState)) == 0 &&
           std::memcmp(a.trails.data(), b.trails.data(), sizeof a.trails) == 0;
}

}  // namespace glissade::model
