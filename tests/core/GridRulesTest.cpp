#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/DragConstrainer.h"
#include "core/model/GridRules.h"
#include "engine/core/Engine.h"

namespace glissade {
namespace {

using model::BotHeading;
using model::MergedAllow;
using model::SnapDirection;

constexpr std::uint8_t Bits(std::initializer_list<int> directions) {
    std::uint8_t mask = 0;
    for (int d : directions)
        mask = static_cast<std::uint8_t>(mask | (1u << d));
    return mask;
}

TEST(GridRules, SnapsAFlickInWholeEighths) {
    struct Case {
        const char* what;
        std::uint8_t allow;
        int own;
        int expected;
    };
    const std::uint8_t plus = Bits({0, 2, 4, 6});
    const Case cases[] = {
        {"straight along an allowed direction", plus, 2, 2},
        {"a diagonal between two: the first from right", plus, 1, 0},
        {"a diagonal between up and left: up", plus, 3, 2},
        {"down-right between down and right: right, across the wrap", plus, 7, 0},
        {"a quarter turn away is too far", Bits({2}), 0, -1},
        {"an eighth away snaps", Bits({2}), 1, 2},
        {"an eighth away across the wrap", Bits({0}), 7, 0},
        {"nothing allowed", 0, 3, -1},
        {"every direction: as flicked", 0xff, 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapDirection(c.allow, c.own), c.expected) << c.what;
}

engine::Vec3 AtAngle(float degrees) {
    const float r = degrees * engine::kDegToRad;
    return {std::cos(r), std::sin(r), 0};
}

// The direction, in eighths, that a drag was snapped onto; -1 for none.
int SnappedEighth(engine::Vec3 v) {
    if (v.Length() == 0)
        return -1;
    return static_cast<int>(std::lround(AngleOf(v.XY()) / 45.0f)) % 8;
}

// How far the nearest allowed direction lies from d, in eighths, and whether two lie that
// near, one either side; -1 when nothing is allowed.
std::pair<int, bool> Nearest(std::uint8_t mask, int d) {
    for (int k = 0; k <= 4; ++k) {
        const bool left = (mask >> ((d + k) & 7)) & 1u;
        const bool right = (mask >> ((d - k) & 7)) & 1u;
        if (left || right)
            return {k, left && right && k != 0 && k != 4};
    }
    return {-1, false};
}

// The drag and the board model snap by one rule: for every set of directions, a drag
// along an eighth lands where the model sends a flick along it, and a drag a little off an
// eighth halfway between two allowed directions goes to the one it leans to, as long as it
// is less than a quarter turn away.
TEST(GridRules, TheDragSnapsAsTheModelDoes) {
    engine::Engine engine;
    auto& c = engine.CurrentScene().CreateEntity("block").AddComponent<DragConstrainer>();
    for (int mask = 0; mask < 256; ++mask) {
        const auto allow = static_cast<std::uint8_t>(mask);
        c.SetAllowMask(allow);
        ASSERT_EQ(c.AllowMask(), mask);
        for (int d = 0; d < 8; ++d) {
            const auto [k, tie] = Nearest(allow, d);
            if (!tie) {
                EXPECT_EQ(SnappedEighth(c.constrain(AtAngle(d * 45.0f))), SnapDirection(allow, d))
                    << "mask " << mask << " along " << d;
                continue;
            }
            // Along the eighth itself the drag's float angle may break the tie either way.
            const int way = k * 45 - 10 < 90 ? 1 : 0;
            EXPECT_EQ(SnappedEighth(c.constrain(AtAngle(d * 45.0f + 10))), way ? (d + k) % 8 : -1)
                << "mask " << mask << " along " << d << " and a little left";
            EXPECT_EQ(SnappedEighth(c.constrain(AtAngle(d * 45.0f - 10))),
                      way ? (d - k + 8) % 8 : -1)
                << "mask " << mask << " along " << d << " and a little right";
        }
    }
}

TEST(GridRules, AllowMaskFollowsTheEighths) {
    engine::Engine engine;
    auto& c = engine.CurrentScene().CreateEntity("block").AddComponent<DragConstrainer>();
    for (int d = 0; d < 8; ++d) {
        c.SetAllowMask(static_cast<std::uint8_t>(1u << d));
        EXPECT_EQ(c.GetAllowedAngles(), std::vector<int>{d * 45}) << d;
    }
}

TEST(GridRules, AMergedBlockAllowsBothBlocksDirectionsOnTheMap) {
    struct Case {
        const char* what;
        std::uint8_t allow;
        int rotation;
        std::uint8_t mover;
        int moverRotation;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"neither turned", Bits({0}), 0, Bits({2}), 0, Bits({0, 2})},
        {"the mover turned a quarter: its right is the map's up", Bits({0}), 0, Bits({0}), 2,
         Bits({0, 2})},
        {"the block turned a quarter: the map's up is its right", Bits({4}), 2, Bits({2}), 0,
         Bits({0, 4})},
        {"both turned alike", Bits({1}), 3, Bits({5}), 3, Bits({1, 5})},
        {"across the wrap", Bits({0}), 1, Bits({7}), 0, Bits({0, 6})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergedAllow(c.allow, c.rotation, c.mover, c.moverRotation), c.expected) << c.what;
}

TEST(GridRules, ABotTriesItsHeadingsInTurn) {
    struct Case {
        const char* what;
        int heading;
        int turn;
        int rotation;
        std::set<int> taken;  // map directions whose neighbouring square is taken
        int expected;
    };
    const Case cases[] = {
        {"the way ahead is free", 0, 2, 0, {}, 0},
        {"ahead taken: a quarter turn", 0, 2, 0, {0}, 2},
        {"turning the other way", 0, -2, 0, {0}, 6},
        {"three taken: the fourth try", 0, 2, 0, {0, 2, 4}, 6},
        {"boxed in", 0, 2, 0, {0, 2, 4, 6}, -1},
        {"a turned bot looks along the map: its right is the map's up", 0, 2, 2, {2}, 2},
        {"never diagonally past a corner: both diagonals beside up", 1, 1, 0, {2}, 4},
        {"a diagonal with both sides free", 1, 1, 0, {}, 1},
        {"no turn: only the heading", 0, 0, 0, {0}, -1},
    };
    for (const Case& c : cases) {
        const int got =
            BotHeading(c.heading, c.turn, c.rotation, [&](int d) { return !c.taken.contains(d); });
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace glissade
