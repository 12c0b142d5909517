/*
 * Tests the checks that the testers share: overlapping blocks, blocks and pads off their squares,
 * and the wait for a move to end. Each test builds a small level, puts a tester into its scene
 * with PlayerIn and calls a check directly. The board is disturbed by setting positions by hand,
 * without a move. The wait tests run a small sequence that raises a flag once the wait returns.
 */
#include <gtest/gtest.h>

#include "core/Block.h"
#include "engine/core/Entity.h"
#include "gadgets/FloorTarget.h"
#include "testing/LevelPlayerFuzz.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/RunGlissade.h"

namespace glissade::testing {
namespace {

// The checks are the base's; any tester will do to reach them.
LevelPlayer& PlayerIn(LevelHarness& level) {
    // The component belongs to the level's scene, so the reference is good for as long as the
    // harness lives.
    return level.Scene().CreateEntity("Level Player").AddComponent<LevelPlayerFuzz>();
}

TEST(LevelPlayerChecks, AnEmptyBoardPassesEveryCheck) {
    LevelHarness level(LevelText("####\n#..#\n####\n", ""));
    LevelPlayer& player = PlayerIn(level);
    for (const CheckResult& check :
         {player.CheckNoBlocksOverlap(), player.CheckAllBlocksAlignedCorrectly(),
          player.CheckAllPadsAlignedCorrectly()}) {
        EXPECT_TRUE(check.ok);
        EXPECT_EQ(check.text, "");
    }
}

TEST(LevelPlayerChecks, BlocksAtRestOnTheirSquaresPass) {
    LevelHarness level(LevelText("#####\n#ab.#\n#..x#\n#####\n",
                                 "a = { block = \"draggable\" }\nb = { block = \"draggable\" }\n"
                                 "x = { pad = \"target\" }"));
    LevelPlayer& player = PlayerIn(level);
    EXPECT_TRUE(player.CheckNoBlocksOverlap().ok) << player.CheckNoBlocksOverlap().text;
    EXPECT_TRUE(player.CheckAllBlocksAlignedCorrectly().ok);
    EXPECT_TRUE(player.CheckAllPadsAlignedCorrectly().ok);
}

TEST(LevelPlayerChecks, OverlappingBlocksAreReportedOnceInEachOrder) {
    LevelHarness level(LevelText("#####\n#a.b#\n#####\n",
                                 "a = { block = \"draggable\" }\nb = { block = \"draggable\" }"));
    LevelPlayer& player = PlayerIn(level);
    Block& a = level.RequireBlockAt(1, 1);
    Block& b = level.RequireBlockAt(3, 1);
    // Half a square apart: the boxes meet.
    b.GetEntity().SetPosition(a.GetEntity().Position() + engine::Vec3{0.5f, 0, 0});
    const CheckResult check = player.CheckNoBlocksOverlap();
    EXPECT_FALSE(check.ok);
    const std::string aText =
        LevelPlayer::ComponentText(a) + " " + LevelPlayer::VectorText(a.GetEntity().Position());
    const std::string bText =
        LevelPlayer::ComponentText(b) + " " + LevelPlayer::VectorText(b.GetEntity().Position());
    // Every block is compared with every other, so one overlapping pair gives two lines, with a
    // line break between them and none at the end.
    EXPECT_EQ(check.text,
              "Block " + aText + " overlaps " + bText + "\nBlock " + bText + " overlaps " + aText);
    // The component's type closes the text: "(Block)" has seven characters and so must begin seven
    // before the end.
    EXPECT_EQ(LevelPlayer::ComponentText(a).find("(Block)"),
              LevelPlayer::ComponentText(a).size() - 7);
}

TEST(LevelPlayerChecks, MisalignmentIsOnePerLogicComponentWithOneDecimal) {
    LevelHarness level(LevelText("#####\n#a.x#\n#####\n",
                                 "a = { block = \"draggable\" }\nx = { pad = \"target\" }"));
    LevelPlayer& player = PlayerIn(level);
    Block& block = level.RequireBlockAt(1, 1);
    engine::Entity& entity = block.GetEntity();
    const engine::Vec3 centre = entity.Position();  // (1.5, 1.5)

    // Both axes are moved, in opposite directions, so the tolerance has to hold for negative
    // offsets too.
    entity.SetPosition(centre + engine::Vec3{0.009f, -0.009f, 0});
    EXPECT_TRUE(player.CheckAllBlocksAlignedCorrectly().ok) << "within a hundredth";

    // Twice the tolerance on one axis is enough to fail. The report rounds to one decimal, so 1.52
    // is printed as 1.5 and the position looks correct in the text.
    entity.SetPosition(centre + engine::Vec3{0.02f, 0, 0});
    const CheckResult off = player.CheckAllBlocksAlignedCorrectly();
    ASSERT_FALSE(off.ok);
    const std::vector<std::string> lines = Lines(off.text);
    // The check writes a line for each behaviour on the entity, so the expected number is counted
    // here from the same components, passing over those that are no behaviours.
    int logic = 0;
    const engine::Component* first = nullptr;
    for (const auto& component : entity.Components()) {
        if (!LevelPlayer::IsBehaviour(*component))
            continue;
        ++logic;
        if (!first)
            first = component.get();
    }
    EXPECT_GE(logic, 4);  // the block, its drag, its directions, its touch listener...
    // Must stop the test on a mismatch, because the first line is indexed next. That line belongs
    // to the first behaviour in component order.
    ASSERT_EQ(static_cast<int>(lines.size()), logic);
    EXPECT_EQ(lines[0],
              "Object " + LevelPlayer::ComponentText(*first) + " is misaligned at (1.5, 1.5, 0.0)")
        << off.text;
    EXPECT_EQ(off.text.back(), ')') << "no trailing line break";

    // A whole coordinate is half a square away from a centre such as 1.5, so it must not pass as
    // aligned.
    entity.SetPosition({2.0f, centre.y, 0});  // on a square's edge
    EXPECT_FALSE(player.CheckAllBlocksAlignedCorrectly().ok);
    EXPECT_TRUE(player.CheckAllPadsAlignedCorrectly().ok) << "blocks are no pads";

    FloorTarget& target = At<FloorTarget>(level, 3, 1);
    // Lifts the pad from 1.5 to 1.8, the value expected in the report.
    target.GetEntity().SetPosition(target.GetEntity().Position() + engine::Vec3{0, 0.3f, 0});
    const CheckResult pads = player.CheckAllPadsAlignedCorrectly();
    EXPECT_FALSE(pads.ok);
    // Searched for and not compared whole, so that lines for other components of the pad do no
    // harm.
    EXPECT_NE(pads.text.find("Object " + LevelPlayer::ComponentText(target) +
                             " is misaligned at (3.5, 1.8, 0.0)"),
              std::string::npos)
        << pads.text;
}

TEST(LevelPlayerWait, EndsInTheSameFrameWhenNoMoveRuns) {
    LevelHarness level(LevelText("#####\n#a..#\n#####\n"));
    LevelPlayer& player = PlayerIn(level);
    bool done = false;
    // The player and the flag are parameters, not captures: captures of a coroutine lambda live in
    // the lambda object and not in the coroutine's own frame. Both are references, so they must
    // outlive the sequence.
    auto wait = [](LevelPlayer& p, bool& flag) -> engine::Sequence {
        co_await p.WaitForEndOfMove();
        flag = true;
    };
    player.StartSequence(wait(player, done));
    // A single frame is enough only if the wait returns without pausing for a first poll.
    level.RunFrames(1);
    EXPECT_TRUE(done);
}

TEST(LevelPlayerWait, GivesUpAfterFiftyPollsWithTheTurnStillRunning) {
    LevelHarness level(LevelText("#####\n#a..#\n#####\n"));
    LevelPlayer& player = PlayerIn(level);
    Block& block = level.RequireBlockAt(1, 1);
    // A claimed end that is never ended keeps the turn running for ever.
    block.EveryMovementBeforeStarted.Subscribe(
        [](Block& moving) { moving.ThisMovementFinishedSubscribe([](Block&) {}, false); });
    block.StartMove({1, 0, 0});
    bool done = false;
    auto wait = [](LevelPlayer& p, bool& flag) -> engine::Sequence {
        co_await p.WaitForEndOfMove();
        flag = true;
    };
    // Measured on the engine's clock, so the speed of the machine running the test has no effect.
    const double start = level.engine.GetTime().now;
    player.StartSequence(wait(player, done));
    ASSERT_TRUE(level.engine.RunUntil([&] { return done; }, 60 * 60));
    const double waited = level.engine.GetTime().now - start;
    // Fifty polls a tenth of a second apart make 5 seconds; the upper bound leaves half a second
    // for polls that fall on a later frame.
    EXPECT_GE(waited, 50 * 0.1);
    EXPECT_LT(waited, 50 * 0.1 + 0.5);
    // The move is still running, so the wait ended by giving up and not because the turn was over.
    EXPECT_TRUE(level.Moves().Busy());
}

}  // namespace
}  // namespace glissade::testing
