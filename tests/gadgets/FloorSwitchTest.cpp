#include <gtest/gtest.h>

#include <fmt/format.h>

#include "core/GridHelper.h"
#include "core/TilemapHelper.h"
#include "flow/SceneManager.h"
#include "gadgets/FloorRotate.h"
#include "gadgets/FloorSwitch.h"
#include "gadgets/FloorTarget.h"
#include "gadgets/Goal.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

constexpr const char* kLegend =
    "a = { block = \"draggable\" }\n"
    "b = { block = \"draggable\" }\n"
    "s = { pad = \"switch\" }\n"
    "x = { pad = \"target\" }\n"
    "y = { pad = \"target\" }\n"
    "r = { pad = \"rotate\", rotate = 90 }\n"
    "p = { block = \"draggable\", pad = \"switch\" }\n"
    "q = { block = \"draggable\", pad = \"target\" }\n"
    "B = { block = \"bot\", heading = 0 }\n"
    "V = { pad = \"vortex\", pair = \"W\" }\n"
    "W = { pad = \"vortex\", pair = \"V\" }\n";

// A level with a circuit layer drawn over the map.
std::string Text(std::string_view map, std::string_view circuit) {
    return fmt::format(
        "guid = \"5e1f0c3a-8b2d-4c6e-9a7f-1d3b5c7e9f02\"\nname = \"test-level\"\ntitle = "
        "\"Test\"\nscheme = 0\n"
        "gadgets = [\"FloorSwitch\", \"FloorRotateNonStopping\", \"BlockBot\", \"FloorVortex\"]\n"
        "map = \"\"\"\n{}\"\"\"\ncircuit = \"\"\"\n{}\"\"\"\n[legend]\n{}\n",
        map, circuit, UsedLegend(map, kLegend));
}

engine::Color CircuitColorAt(LevelHarness& level, int column, int row) {
    engine::Tilemap& circuit = *TilemapHelper::GetTilemapNamed(level.Scene(), "Circuit");
    return circuit.TileColor(
        TilemapHelper::TilePosition(circuit, level.level.CentreOf({column, row})));
}

// Row 1: the pressing block and the switch; row 3: a covered target, wired to the switch.
constexpr const char* kPressMap =
    "#######\n"
    "#a..s.#\n"
    "#.....#\n"
    "#.q...#\n"
    "#######\n";
constexpr const char* kPressCircuit =
    ".......\n"
    "....+..\n"
    "....+..\n"
    "..+++..\n"
    ".......\n";

TEST(FloorSwitch, ACircuitStartsSwitchedOffSoItsTargetsDoNotCount) {
    LevelHarness level(Text(kPressMap, kPressCircuit));
    const ColorScheme& scheme = *LevelColorScheme(level.Scene());
    FloorTarget& target = At<FloorTarget>(level, 2, 3);
    FloorSwitch& floorSwitch = At<FloorSwitch>(level, 4, 1);
    EXPECT_FALSE(target.switchedOn);
    EXPECT_EQ(target.GetComponent<engine::SpriteRenderer>()->GetColor(), scheme.switchOff);
    EXPECT_EQ(floorSwitch.GetComponent<engine::SpriteRenderer>()->GetColor(), scheme.switchOff);
    EXPECT_EQ(CircuitColorAt(level, 3, 3), scheme.switchOff);
    EXPECT_EQ(floorSwitch.CircuitSize(), 5u);
    EXPECT_FALSE(level.Scene().FindObjectOfType<Goal>()->Achieved());
    EXPECT_EQ(level.RequireBlockAt(2, 3).OverTargetCount(), 0);
}

TEST(FloorSwitch, PressingItLightsTheCircuitInTimeForTheSameMovesGoalTest) {
    LevelHarness level(Text(kPressMap, kPressCircuit));
    const ColorScheme& scheme = *LevelColorScheme(level.Scene());
    level.Flick(1, 1, 1, 0);  // against the wall beyond the switch
    ASSERT_TRUE(level.RunUntilIdle());
    FloorSwitch& floorSwitch = At<FloorSwitch>(level, 4, 1);
    EXPECT_FALSE(floorSwitch.Pressed());  // slid over it: not pressed
    EXPECT_FALSE(At<FloorTarget>(level, 2, 3).switchedOn);

    LevelHarness stop(Text("######\n#a..s#\n#....#\n#.q..#\n######\n",
                           "......\n....+.\n....+.\n..+++.\n......\n"));
    stop.Flick(1, 1, 1, 0);
    ASSERT_TRUE(stop.RunUntilIdle());
    FloorSwitch& pressed = At<FloorSwitch>(stop, 4, 1);
    EXPECT_TRUE(pressed.Pressed());
    EXPECT_TRUE(At<FloorTarget>(stop, 2, 3).switchedOn);
    EXPECT_EQ(CircuitColorAt(stop, 3, 3), scheme.switchOn);
    EXPECT_EQ(pressed.GetComponent<engine::SpriteRenderer>()->GetColor(), scheme.switchOn);
    EXPECT_TRUE(stop.Moves().IsLevelComplete());
    EXPECT_EQ(stop.Moves().MoveCount(), 1);
}

TEST(FloorSwitch, FlickingThePressingBlockAwayReleasesItButBumpingInPlaceDoesNot) {
    // The target y, off the circuit and empty, keeps the level from being solved.
    LevelHarness level(Text("#####\n#p..#\n#.qy#\n#####\n", ".....\n.+...\n.++..\n.....\n"));
    Block& presser = level.RequireBlockAt(1, 1);
    Block& covering = level.RequireBlockAt(2, 2);
    FloorSwitch& floorSwitch = At<FloorSwitch>(level, 1, 1);
    FloorTarget& target = At<FloorTarget>(level, 2, 2);
    ASSERT_TRUE(floorSwitch.Pressed());  // a block placed on it presses it from the start
    ASSERT_TRUE(target.switchedOn);
    ASSERT_EQ(covering.OverTargetCount(), 1);

    level.Flick(presser, -1, 0);  // into the wall beside it: does not move
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_TRUE(floorSwitch.Pressed());
    EXPECT_TRUE(target.switchedOn);

    level.Flick(presser, 1, 0);  // away along the row
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(presser), (Square{3, 1}));
    EXPECT_FALSE(floorSwitch.Pressed());
    EXPECT_FALSE(target.switchedOn);
    EXPECT_EQ(covering.OverTargetCount(), 0);
    level.RunFrames(31);
    EXPECT_EQ(covering.BlockBody()->GetColor(), LevelColorScheme(level.Scene())->block);
}

TEST(FloorSwitch, ABotComingToRestOnASwitchPressesIt) {
    LevelHarness level(Text("######\n#a.###\n#B..s#\n#.x..#\n######\n",
                            "######\n......\n....+.\n..+++.\n......\n"));
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_TRUE(At<FloorSwitch>(level, 4, 2).Pressed());
    EXPECT_TRUE(At<FloorTarget>(level, 2, 3).switchedOn);
}

TEST(FloorSwitch, AWiredVortexSendsNothingThroughUntilTheSwitchIsPressed) {
    // W is on the wire; a block flicked into V stops there while W is off.
    LevelHarness level(Text("#######\n#a.V..#\n#b...s#\n#..W..#\n#######\n",
                            ".......\n.......\n.....+.\n...+++.\n.......\n"));
    Block& a = level.RequireBlockAt(1, 1);
    level.Flick(a, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(a), (Square{3, 1}));
    level.Flick(a, -1, 0);  // back off the vortex
    ASSERT_TRUE(level.RunUntilIdle());
    level.Flick(1, 2, 1, 0);  // b presses the switch
    ASSERT_TRUE(level.RunUntilIdle());
    ASSERT_TRUE(At<FloorSwitch>(level, 5, 2).Pressed());
    level.Flick(a, 1, 0);  // now through, and on along the bottom row
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(a), (Square{5, 3}));
}

TEST(FloorSwitch, TracesOnlyThroughEdgeNeighbours) {
    // y stands on the switch's wire; x stands on a wired square that touches it only at a
    // corner. The switch is pressed from the start.
    LevelHarness level(
        Text("#######\n#p.y..#\n#...x.#\n#######\n", ".......\n.+++...\n....+..\n.......\n"));
    FloorSwitch& floorSwitch = At<FloorSwitch>(level, 1, 1);
    FloorTarget& y = At<FloorTarget>(level, 3, 1);
    FloorTarget& x = At<FloorTarget>(level, 4, 2);
    EXPECT_EQ(floorSwitch.CircuitSize(), 3u);
    ASSERT_EQ(floorSwitch.CircuitSwitchableObjects().size(), 1u);
    EXPECT_TRUE(y.switchedOn);
    level.Flick(1, 1, 1, 0);  // release
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_FALSE(y.switchedOn);
    EXPECT_TRUE(x.switchedOn);  // never part of the circuit
}

TEST(FloorSwitch, TwoSwitchesOnTouchingCircuitsShareTheirGadgets) {
    LevelHarness level(Text("########\n#a....s#\n#......#\n#b....s#\n#..x.r.#\n########\n",
                            "........\n......+.\n......+.\n......+.\n...++++.\n........\n"));
    FloorTarget& target = At<FloorTarget>(level, 3, 4);
    FloorRotate& rotate = At<FloorRotate>(level, 5, 4);
    // One wire joins both switches, the target and the rotation pad.
    FloorSwitch& top = At<FloorSwitch>(level, 6, 1);
    FloorSwitch& bottom = At<FloorSwitch>(level, 6, 3);
    EXPECT_EQ(top.CircuitSwitchableObjects().size(), bottom.CircuitSwitchableObjects().size());
    EXPECT_FALSE(rotate.switchedOn);
    level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_TRUE(top.Pressed());
    EXPECT_TRUE(target.switchedOn);
    EXPECT_TRUE(rotate.switchedOn);
    level.Flick(1, 3, 1, 0);  // the second press changes nothing
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_TRUE(bottom.Pressed());
    EXPECT_TRUE(target.switchedOn);
    level.Flick(6, 3, -1, 0);  // releasing either switches them all off
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_TRUE(top.Pressed());
    EXPECT_FALSE(target.switchedOn);
    EXPECT_FALSE(rotate.switchedOn);
}

}  // namespace
}  // namespace glissade::testing
