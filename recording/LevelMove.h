#pragma once

#include <cstdint>
#include <vector>

namespace glissade {

// Where a block or bot stood: whole-number local square, rotation in whole degrees (a bot's
// heading), and whether the block was gone.
struct RecordedBlockState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t rotation = 0;
    bool destroyed = false;

    static RecordedBlockState At(std::int32_t x, std::int32_t y, std::int32_t rotation) {
        return {x, y, rotation, false};
    }
    static RecordedBlockState Destroyed() { return {0, 0, 0, true}; }
    friend bool operator==(const RecordedBlockState&, const RecordedBlockState&) = default;
};

// A move's direction, each component -1, 0 or 1.
struct MoveDirection {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const MoveDirection&, const MoveDirection&) = default;
};

// One player move as recorded: the moved block before and after (after every bot has
// moved too), how many draggable blocks there were, and the bots before and after.
struct LevelMove {
    RecordedBlockState StartState;
    glissade::MoveDirection MoveDirection;
    RecordedBlockState EndState;
    std::int32_t BlockCount = 0;
    bool MoveComplete = false;
    std::vector<RecordedBlockState> StartBots;
    std::vector<RecordedBlockState> EndBots;
    friend bool operator==(const LevelMove&, const LevelMove&) = default;
};

}  // namespace glissade
