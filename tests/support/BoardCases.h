#pragma once

// Helpers for the tables of cases that play the same small boards in the level scene and on
// the board model.

#include <fmt/format.h>

#include <string>

#include "core/model/Board.h"

namespace glissade::testing {

// A level text with a circuit drawing added before its legend; `circuit` "" adds none.
inline std::string WithCircuit(std::string text, const char* circuit) {
    if (*circuit) {
        const std::string legend = "[legend]";
        text.insert(text.find(legend), fmt::format("circuit = \"\"\"\n{}\"\"\"\n", circuit));
    }
    return text;
}

// The board model's direction of a step of (dx, dy) squares on the map, or -1 for none.
inline int DirectionOf(int dx, int dy) {
    for (int d = 0; d < model::kDirections; ++d) {
        if (model::kColumnStep[d] == dx && model::kRowStep[d] == dy)
            return d;
    }
    return -1;
}

}  // namespace glissade::testing
