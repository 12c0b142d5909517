/*
 * Drives a simulated pointer over a level with one block and checks which start, move and end
 * events its DragTouchListener raises, and with what displacements. The DragInput fixture
 * subscribes a DragLog before each parameterised test, and those tests run once with a mouse and
 * once with touch. The second-finger test builds its own level because it needs touch alone.
 */
#include <gtest/gtest.h>

#include "input/DragTouchListener.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/Pointer.h"

namespace glissade::testing {
namespace {

// Records what one block's listener reports.
struct DragLog {
    // A run of moves is logged as one "move", so tests can compare the order of events without
    // counting them; moves keeps each displacement.
    std::vector<std::string> events;
    std::vector<engine::Vec3> moves;
    engine::Vec3 end{};
    // The handlers capture this, so the log must stay at the same address for as long as the
    // listener can fire.
    void Watch(DragTouchListener& listener) {
        listener.DragStart.Subscribe([this] { events.push_back("start"); });
        listener.DragMove.Subscribe([this](engine::Vec3 d) {
            if (events.empty() || events.back() != "move")
                events.push_back("move");
            moves.push_back(d);
        });
        listener.DragEnd.Subscribe([this](engine::Vec3 d) {
            events.push_back("end");
            end = d;
        });
    }
};

// Members are initialised in the order declared: level has to come first, because the block, the
// listener and the pointer are all taken from it.
struct DragInput : ::testing::TestWithParam<bool> {
    LevelHarness level{LevelText("#######\n#a....#\n#.....#\n#######\n")};
    Block& block = level.RequireBlockAt(1, 1);
    DragTouchListener& listener = *block.GetComponent<DragTouchListener>();
    engine::Vec2 centre = block.GetEntity().Position().XY();
    Pointer pointer{level.engine, GetParam()};
    DragLog log;
    void SetUp() override { log.Watch(listener); }
};

TEST_P(DragInput, APressOnTheBlockADragAndAReleaseAreReportedWithDisplacements) {
    pointer.Press(centre);
    pointer.MoveTo(centre + engine::Vec2{0.1f, 0});
    pointer.MoveTo(centre + engine::Vec2{0.3f, 0});
    pointer.Release();
    EXPECT_EQ(log.events, (std::vector<std::string>{"start", "move", "end"}));
    ASSERT_EQ(log.moves.size(), 2u);
    EXPECT_NEAR(log.moves[0].x, 0.1f, 1e-3);
    // Displacement is measured from the press: a step from the previous move would be 0.2.
    EXPECT_NEAR(log.moves[1].x, 0.3f, 1e-3);
    EXPECT_NEAR(log.end.x, 0.3f, 1e-3);
    EXPECT_NEAR(log.end.y, 0, 1e-3);
    EXPECT_EQ(log.end.z, 0);
    EXPECT_FALSE(listener.dragging);
}

TEST_P(DragInput, APressBesideTheBlockReportsNothing) {
    // The pointer goes down one unit to the right and then crosses the block, so passing over it
    // while held must not begin a drag.
    pointer.Drag(centre + engine::Vec2{1, 0}, centre + engine::Vec2{-0.5f, 0});
    EXPECT_TRUE(log.events.empty());
}

TEST_P(DragInput, APressAndReleaseInPlaceEndsWithNoDisplacement) {
    // Pressing off centre shows that the displacement does not count from the block's centre,
    // which would give 0.3 on both axes.
    pointer.Press(centre + engine::Vec2{0.3f, 0.3f});
    pointer.Release();
    EXPECT_EQ(log.events, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(log.end, (engine::Vec3{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, DragInput, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Touch" : "Mouse"; });

TEST(DragInput, ASecondFingerSuspendsReportingUntilItLifts) {
    LevelHarness level(LevelText("#######\n#a....#\n#######\n"));
    Block& block = level.RequireBlockAt(1, 1);
    DragLog log;
    log.Watch(*block.GetComponent<DragTouchListener>());
    const engine::Vec2 centre = block.GetEntity().Position().XY();
    Pointer pointer(level.engine, true);
    pointer.Press(centre);
    pointer.SecondFinger(true, centre + engine::Vec2{3, 0});
    pointer.MoveTo(centre + engine::Vec2{0.2f, 0});
    EXPECT_TRUE(log.moves.empty());
    pointer.SecondFinger(false);  // the second finger's end is no release of the drag
    EXPECT_EQ(log.events, std::vector<std::string>{"start"});
    pointer.MoveTo(centre + engine::Vec2{0.4f, 0});
    pointer.Release();
    EXPECT_EQ(log.events, (std::vector<std::string>{"start", "move", "end"}));
    // The full 0.4 from the first press is reported, although the move to 0.2 was held back.
    EXPECT_NEAR(log.end.x, 0.4f, 1e-3);
}

}  // namespace
}  // namespace glissade::testing
