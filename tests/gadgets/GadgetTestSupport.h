#pragma once

#include <fmt/format.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/LevelHarness.h"

namespace glissade::testing {

// The lines of `legend` whose key the map uses, so that one legend serves a table of small
// maps (the level loader refuses legend entries that a map never uses).
inline std::string UsedLegend(std::string_view map, std::string_view legend) {
    std::istringstream lines{std::string(legend)};
    std::string used;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && map.find(line[0]) != std::string_view::npos)
            used += line + "\n";
    }
    return used;
}

// Writes down every start and every stop of every block, by the square it started on.
struct MoveLog {
    std::vector<std::string> events;
    void Watch(LevelHarness& level) {
        for (Block* block : level.Scene().FindObjectsOfType<Block>()) {
            const Square s = level.SquareOf(*block);
            const std::string name = fmt::format("{},{}", s.column, s.row);
            block->EveryMovementBeforeStarted.Subscribe(
                [this, name](Block&) { events.push_back("start " + name); });
            block->EveryMovementBeforeFinished.Subscribe(
                [this, name](Block&) { events.push_back("stop " + name); });
        }
    }
};

}  // namespace glissade::testing
