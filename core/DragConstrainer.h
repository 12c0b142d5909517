#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace glissade {

// The directions a block may move in, relative to the block itself, and the snapping of
// a drag to the nearest of them.
class DragConstrainer : public engine::ComponentBase<DragConstrainer> {
  public:
    // A block's arrow decal for a direction is its child named the prefix and the
    // direction's name.
    static constexpr const char* BlockArrowPrefix = "Block-Arrow-";
    // Angle counter-clockwise from up -> direction name; in key order, the arrow order.
    static const std::map<int, std::string>& BlockArrowSuffixes();

    bool allowUp = true;
    bool allowRight = true;
    bool allowDown = true;
    bool allowLeft = true;
    bool allowUpRight = false;
    bool allowDownRight = false;
    bool allowDownLeft = false;
    bool allowUpLeft = false;

    // Allowed angles in degrees from the right, counter-clockwise, ascending.
    std::vector<int> GetAllowedAngles() const;
    // The eight flags from up, counter-clockwise: Up, UpLeft, Left, DownLeft, Down,
    // DownRight, Right, UpRight.
    std::array<bool, 8> GetAllowedAngleList() const;
    // Sets the flags from a list in that order; it must hold at least eight entries.
    void SetAllowedAnglesFromList(std::span<const bool> allowedAngles);
    // The flags as the board model holds them: bit d for direction d, in eighths
    // counter-clockwise from right (core/model/Board.h).
    std::uint8_t AllowMask() const;
    void SetAllowMask(std::uint8_t mask);

    // Snaps a drag (in the block's frame) onto the nearest allowed direction, by the
    // model's rule (model::SnapDirection): the drag's component along it, or zero when no
    // allowed direction lies within 90 degrees.
    engine::Vec3 constrain(engine::Vec3 input) const;
};

// Degrees from +x to v, counter-clockwise, in [0, 360); 0 for a zero vector.
float AngleOf(engine::Vec2 v);

}  // namespace glissade
