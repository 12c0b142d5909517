/*
 * Checks how a drag is limited to a set of allowed directions and how that set is reported. One
 * component is reused for all the cases: each loads eight flags, passes a drag through constrain
 * and compares x and y with a projection worked out by hand. The second test starts from the
 * default set and reads it back as angles and as flags.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/DragConstrainer.h"
#include "engine/core/Engine.h"

namespace glissade {
namespace {

engine::Vec3 AtAngle(float degrees, float length) {
    const float r = degrees * engine::kDegToRad;
    return {std::cos(r) * length, std::sin(r) * length, 0};
}

TEST(DragConstrainer, SnapsToTheNearestAllowedDirection) {
    struct Case {
        const char* what;
        // Index i stands for 90 + 45 * i degrees, wrapped at 360, so index 5 is 315 degrees,
        // down-right.
        std::array<bool, 8> allow;  // arrow order: U, UL, L, DL, D, DR, R, UR
        float angle;
        float length;
        engine::Vec3 expected;
    };
    const std::array<bool, 8> plus{true, false, true, false, true, false, true, false};
    const std::array<bool, 8> onlyDownRight{false, false, false, false, false, true, false, false};
    const std::array<bool, 8> onlyUp{true, false, false, false, false, false, false, false};
    const float s = std::sqrt(0.5f);
    // The result is the drag's component along the chosen direction. For down-right, 10 degrees is
    // 55 away from 315, so the length is cos 55 = 0.574 and each axis gets 0.574 * 0.707 = 0.406.
    // At 145 or 180 apart the component would be negative, and zero is expected instead of a
    // backward push.
    const Case cases[] = {
        {"30 degrees goes right with the component along it",
         plus,
         30,
         2,
         {2 * std::cos(30 * engine::kDegToRad), 0, 0}},
        {"a 45-degree tie goes to the earlier angle", plus, 45, 1, {s, 0, 0}},
        {"down-right only, 10 degrees: 55 apart",
         onlyDownRight,
         10,
         1,
         {s * (std::cos(10 * engine::kDegToRad) * s - std::sin(10 * engine::kDegToRad) * s),
          -s * (std::cos(10 * engine::kDegToRad) * s - std::sin(10 * engine::kDegToRad) * s), 0}},
        {"down-right only, 100 degrees: 145 apart", onlyDownRight, 100, 1, {0, 0, 0}},
        {"up only, dragged down", onlyUp, 270, 1, {0, 0, 0}},
        {"nothing allowed", {}, 0, 1, {0, 0, 0}},
        {"left", plus, 181, 3, {-3 * std::cos(1 * engine::kDegToRad), 0, 0}},
    };
    engine::Engine engine;
    auto& c = engine.CurrentScene().CreateEntity("block").AddComponent<DragConstrainer>();
    for (const Case& test : cases) {
        c.SetAllowedAnglesFromList(test.allow);
        const engine::Vec3 got = c.constrain(AtAngle(test.angle, test.length));
        EXPECT_NEAR(got.x, test.expected.x, 1e-4) << test.what;
        EXPECT_NEAR(got.y, test.expected.y, 1e-4) << test.what;
    }
}

TEST(DragConstrainer, ListsDirectionsInBothOrders) {
    engine::Engine engine;
    auto& c = engine.CurrentScene().CreateEntity("block").AddComponent<DragConstrainer>();
    EXPECT_EQ(c.GetAllowedAngles(), (std::vector<int>{0, 90, 180, 270}));
    c.allowUpLeft = true;
    c.allowDownRight = true;
    // Angles come back in ascending order, so 135 and 315 slot in between the defaults.
    EXPECT_EQ(c.GetAllowedAngles(), (std::vector<int>{0, 90, 135, 180, 270, 315}));
    EXPECT_EQ(c.GetAllowedAngleList(),
              (std::array<bool, 8>{true, true, true, false, true, true, true, false}));
}

}  // namespace
}  // namespace glissade
