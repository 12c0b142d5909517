#pragma once

#include "engine/render/Image.h"

namespace platform {

// A tile picture with a pattern picture multiplied in. The pattern lies in world space at
// its own pixels per unit, so that it runs on across neighbouring cells: it repeats every
// Period() cells, and each cell of a period gets its own tile (Compose with that cell's
// column and row within the period).
struct PatternPeriod {
    int columns = 1;
    int rows = 1;
};
PatternPeriod Period(const engine::Image& tile, const engine::Image& pattern);

// The tile as drawn in the cell `column` cells right of and `row` cells above one where
// the pattern starts: its colour times the pattern's grey (weighted by the pattern's
// alpha), its own alpha kept.
engine::Image Compose(const engine::Image& tile, const engine::Image& pattern, int column, int row);

}  // namespace platform
