/*
 * Works out a rectangle's centre, size and overlaps from its two corners.
 */
#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle in world units.
struct Bounds {
    Vec2 min;
    Vec2 max;

    Vec2 Center() const { return (min + max) * 0.5f; }
    Vec2 Size() const { return max - min; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool Intersects(const Bounds& o) const {
        // Strict comparisons: boxes that just share an edge, such as x 0..1 and 1..2, do not
        // intersect.
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

}  // namespace engine
