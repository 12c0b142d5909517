/*
 * Holds a drag to the directions a block may take. The eight allow flags are the one state, and
 * the methods convert them to and from angles, a list that starts at up, and a bit mask that
 * starts at right. constrain uses the mask and the drag's angle to choose a direction, then keeps
 * the part of the drag along it.
 */
#include "core/DragConstrainer.h"

#include <cassert>
#include <cmath>

#include "core/model/GridRules.h"

namespace glissade {

// These keys run counterclockwise from up, unlike GetAllowedAngles, which counts from right: up is
// 0 here and 90 there.
const std::map<int, std::string>& DragConstrainer::BlockArrowSuffixes() {
    static const std::map<int, std::string> suffixes = {
        {0, "Up"},     {45, "UpLeft"},     {90, "Left"},   {135, "DownLeft"},
        {180, "Down"}, {225, "DownRight"}, {270, "Right"}, {315, "UpRight"},
    };
    return suffixes;
}

// Degrees counterclockwise from right, from 0 up to but not including 360. acos covers the upper
// half only, so a negative y is mirrored: {0, -1} gives 90, then 270. A zero vector gives 0.
float AngleOf(engine::Vec2 v) {
    const float length = v.Length();
    if (length == 0)
        return 0;
    float a = std::acos(std::clamp(v.x / length, -1.0f, 1.0f)) * engine::kRadToDeg;
    if (v.y < 0)
        a = 360.0f - a;
    return a >= 360.0f ? a - 360.0f : a;
}

std::vector<int> DragConstrainer::GetAllowedAngles() const {
    std::vector<int> angles;
    const std::pair<bool, int> order[] = {
        {allowRight, 0},  {allowUpRight, 45},   {allowUp, 90},    {allowUpLeft, 135},
        {allowLeft, 180}, {allowDownLeft, 225}, {allowDown, 270}, {allowDownRight, 315}};
    for (const auto& [allowed, angle] : order) {
        if (allowed)
            angles.push_back(angle);
    }
    return angles;
}

std::array<bool, 8> DragConstrainer::GetAllowedAngleList() const {
    return {allowUp,   allowUpLeft,    allowLeft,  allowDownLeft,
            allowDown, allowDownRight, allowRight, allowUpRight};
}

// Reads the same order that GetAllowedAngleList writes, so the two must change together.
void DragConstrainer::SetAllowedAnglesFromList(std::span<const bool> list) {
    assert(list.size() >= 8);
    allowUp = list[0];
    allowUpLeft = list[1];
    allowLeft = list[2];
    allowDownLeft = list[3];
    allowDown = list[4];
    allowDownRight = list[5];
    allowRight = list[6];
    allowUpRight = list[7];
}

// Bit d stands for the direction at d times 45 degrees, so up alone gives 4. SetAllowMask relies
// on the same order.
std::uint8_t DragConstrainer::AllowMask() const {
    const bool byDirection[model::kDirections] = {allowRight,  allowUpRight,  allowUp,
                                                  allowUpLeft, allowLeft,     allowDownLeft,
                                                  allowDown,   allowDownRight};
    std::uint8_t mask = 0;
    for (int d = 0; d < model::kDirections; ++d) {
        if (byDirection[d])
            mask = static_cast<std::uint8_t>(mask | (1u << d));
    }
    return mask;
}

void DragConstrainer::SetAllowMask(std::uint8_t mask) {
    bool* byDirection[model::kDirections] = {&allowRight,  &allowUpRight,  &allowUp,
                                             &allowUpLeft, &allowLeft,     &allowDownLeft,
                                             &allowDown,   &allowDownRight};
    for (int d = 0; d < model::kDirections; ++d)
        *byDirection[d] = ((mask >> d) & 1u) != 0;
}

engine::Vec3 DragConstrainer::constrain(engine::Vec3 input) const {
    // The drag's direction in degrees, between two eighths as often as not.
    const int chosen = model::SnapDirection(AllowMask(), AngleOf(input.XY()), 45.0f);
    if (chosen < 0)
        return {};
    const float r = static_cast<float>(chosen * 45) * engine::kDegToRad;
    const engine::Vec2 u{std::cos(r), std::sin(r)};
    // The drag's projection on the chosen direction: {2, 1} held to the right gives {2, 0, 0}.
    const float along = input.x * u.x + input.y * u.y;
    return {u.x * along, u.y * along, 0};
}

}  // namespace glissade
