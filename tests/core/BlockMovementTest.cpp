/*
 * Plays flicks on small text-map levels and checks where the block ends, which modes and events it
 * goes through, and when and how its turn is counted. A test builds a LevelHarness from a map,
 * picks a block by column and row, and attaches its probe or handlers before the flick, since they
 * only see what happens afterwards. It then runs the engine until the turn manager is no longer
 * busy. The end of a block's movement and the end of its turn are separate moments: the turn
 * closes later, and a finishing handler can hold it open. The later tests compare the block's own
 * position with that of its body, which carries the pictures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BlockNudge.h"
#include "core/GameSounds.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// Watches a block's movement: the modes it went through, its top speed, its events.
struct MovementProbe : engine::ComponentBase<MovementProbe> {
    // Stays empty unless Watch is called; the modes and the top speed are gathered without it.
    std::vector<std::string> events;
    // Holds changes, not steps: an entry is added only when the mode differs from the last one.
    std::vector<MovementMode> modes;
    float topSpeed = 0;
    // The handlers refer to this probe and to the turn manager, so both must live as long as the
    // block can still raise events.
    void Watch(Block& block, ItemMoveManager& moves) {
        block.EveryMovementBeforeStarted.Subscribe([this](Block&) { events.push_back("started"); });
        block.EveryMovementCollided.Subscribe(
            [this](const engine::Collision&) { events.push_back("collided"); });
        // Busy is read at the very moment of the event, which tells whether the turn is still open
        // when the block reports its stop.
        block.EveryMovementBeforeFinished.Subscribe([this, &moves](Block&) {
            events.push_back(moves.Busy() ? "finished while busy" : "finished");
            stopFrame = GetEngine().GetTime().frame;
        });
    }
    // Runs on the block's own entity, where it finds the Block and the Rigidbody. A mode that
    // comes and goes between two physics steps is not seen.
    void OnPhysicsStep() override {
        auto* block = GetComponent<Block>();
        if (modes.empty() || modes.back() != block->GetMovementMode()) {
            modes.push_back(block->GetMovementMode());
        }
        topSpeed = std::max(topSpeed, GetComponent<engine::Rigidbody>()->Velocity().Length());
    }
    // The frame of the last finished event, or 0 while there has been none.
    std::uint64_t stopFrame = 0;
};

// One flick: its direction in map squares, with positive dy going down the rows, and the number of
// squares the block should travel.
struct Slide {
    int dx;
    int dy;
    int length;
};

class LongSlide : public ::testing::TestWithParam<Slide> {};

// A block flicked across an empty room accelerates, coasts, brakes before the wall and
// stops on the last free square, whatever the length of the slide.
TEST_P(LongSlide, StopsOnTheLastFreeSquare) {
    const Slide slide = GetParam();
    // The room is one square longer than the slide, as the block fills the first one. For length 3
    // it has 4 free squares each way: a flick to the right goes from column 1 to 4, one to the
    // left from 4 to 1.
    const int size = slide.length + 1;
    std::string map(static_cast<std::size_t>(size + 2), '#');
    map += "\n";
    // g++ 12 at -O3 warns that `"#" + std::string(...)` may overlap in memcpy: a known false
    // positive of its -Wrestrict (GCC bug 105651).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    for (int r = 0; r < size; ++r)
        map += "#" + std::string(static_cast<std::size_t>(size), '.') + "#\n";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    map += std::string(static_cast<std::size_t>(size + 2), '#') + "\n";
    // Start in the corner the flick leads away from.
    const int column = slide.dx >= 0 ? 1 : size;
    const int row = slide.dy >= 0 ? 1 : size;
    // A row takes size + 2 characters and a line break, hence the stride of size + 3. With size 2,
    // square (1, 1) is character 1 * 5 + 1 = 6, just after the second row's wall.
    map[static_cast<std::size_t>(row * (size + 3) + column)] = 'a';
    LevelHarness level(LevelText(map));
    Block& block = level.RequireBlockAt(column, row);
    auto& probe = block.GetEntity().AddComponent<MovementProbe>();

    level.Flick(block, slide.dx, slide.dy);
    ASSERT_TRUE(level.RunUntilIdle());
    const Square end = level.SquareOf(block);
    EXPECT_EQ(end.column, column + slide.dx * slide.length);
    EXPECT_EQ(end.row, row + slide.dy * slide.length);
    // The coordinate must be exactly a whole number, not merely close to the right square.
    EXPECT_EQ(block.GetEntity().LocalPosition().x, std::round(block.GetEntity().LocalPosition().x));
    EXPECT_EQ(block.GetMovementMode(), MovementMode::Rest);
    EXPECT_EQ(level.Moves().MoveCount(), 1);
    const auto& settings = *level.assets.interactionSettings;
    // Slides of one or two squares are not held to reaching full speed or to a braking phase.
    if (slide.length >= 3) {
        EXPECT_GE(probe.topSpeed, settings.dragMaximumVelocity);
        EXPECT_NE(std::find(probe.modes.begin(), probe.modes.end(), MovementMode::Decelerating),
                  probe.modes.end());
    }
}

// Every length from 1 to 14 to the right, samples of the other straight directions, and diagonals.
// No slide may be listed twice, because the test names are made from these values and must be
// unique.
std::vector<Slide> Slides() {
    std::vector<Slide> slides;
    for (int n = 1; n <= 14; ++n)
        slides.push_back({1, 0, n});
    for (int n : {1, 2, 5, 9}) {
        slides.push_back({-1, 0, n});
        slides.push_back({0, 1, n});
        slides.push_back({0, -1, n});
    }
    for (int n = 1; n <= 8; ++n)
        slides.push_back({1, 1, n});
    slides.push_back({-1, -1, 5});
    slides.push_back({1, -1, 3});
    return slides;
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongSlide, ::testing::ValuesIn(Slides()), [](const auto& info) {
    const Slide s = info.param;
    // A minus sign is not allowed in a test name, so the signs become letters: {-1, 0, 5} is named
    // m0_5.
    auto sign = [](int v) { return v < 0 ? "m" : v > 0 ? "p" : "0"; };
    return std::string(sign(s.dx)) + sign(s.dy) + "_" + std::to_string(s.length);
});

TEST(BlockMovement, AFlickIntoAnAdjacentWallSnapsBackAndStillCountsATurn) {
    LevelHarness level(LevelText("####\n#a.#\n####\n"));
    Block& block = level.RequireBlockAt(1, 1);
    auto& probe = block.GetEntity().AddComponent<MovementProbe>();
    probe.Watch(block, level.Moves());
    int botTurns = 0;
    // Told only of moves that led somewhere, unlike MoveCount, which also counts a flick that
    // stays in place.
    level.Moves().MoveFinishedSubscribe([&] { ++botTurns; });

    level.Flick(block, -1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(block), (Square{1, 1}));
    // There is no finished event in the list: a movement that ends where it began does not raise
    // it.
    EXPECT_EQ(probe.events, (std::vector<std::string>{"started", "collided"}));
    EXPECT_EQ(probe.modes.front(), MovementMode::Accelerating);
    EXPECT_EQ(probe.modes[1], MovementMode::Coasting);  // warned at once, far below minimum
    EXPECT_EQ(botTurns, 0);                             // the move went nowhere
    EXPECT_EQ(level.Moves().MoveCount(), 1);
}

TEST(BlockMovement, ABlockStopsAgainstARestingBlockWhichStaysPut) {
    LevelHarness level(LevelText("#######\n#a...b#\n#######\n",
                                 "a = { block = \"draggable\" }\nb = { block = \"draggable\" }"));
    Block& mover = level.RequireBlockAt(1, 1);
    Block& wall = level.RequireBlockAt(5, 1);
    auto& probe = mover.GetEntity().AddComponent<MovementProbe>();
    probe.Watch(mover, level.Moves());
    int botTurns = 0;
    level.Moves().MoveFinishedSubscribe([&] { ++botTurns; });

    level.Flick(mover, 1, 0);
    const std::uint64_t startFrame = level.engine.GetTime().frame;
    std::uint64_t idleFrame = 0;
    level.engine.RunUntil(
        [&] {
            // The condition is tested again and again as the engine runs, so the last value kept
            // is the frame in which the turn manager was first seen idle.
            idleFrame = level.engine.GetTime().frame;
            return !level.Moves().Busy();
        },
        600);
    // Columns 2 to 4 are free and the other block rests on 5, so the mover stops on 4.
    EXPECT_EQ(level.SquareOf(mover), (Square{4, 1}));
    EXPECT_EQ(level.SquareOf(wall), (Square{5, 1}));
    // The resting block's body is static, so the collision cannot push it.
    EXPECT_TRUE(wall.GetComponent<engine::Rigidbody>()->IsStatic());
    EXPECT_EQ(probe.events,
              (std::vector<std::string>{"started", "collided", "finished while busy"}));
    EXPECT_GT(probe.stopFrame, startFrame);
    // The block reports its stop at the end of its frame; the turn manager tests the goal
    // and ends the turn at the end of the next one.
    EXPECT_EQ(idleFrame, probe.stopFrame + 1);
    EXPECT_EQ(botTurns, 1);
}

TEST(BlockMovement, FixedTargetMovesWithCountsOfZeroOrOneStopAtTheNextStep) {
    // At 0.12 of a square a step, 0 and 0.1 are less than one step and give a count of 0, while
    // 0.15 is 1.25 steps and gives 1. Both counts must end the move at the very next step.
    for (float distance : {0.0f, 0.1f, 0.15f}) {
        LevelHarness level(LevelText("##########\n#a.......#\n##########\n"));
        Block& block = level.RequireBlockAt(1, 1);
        level.Flick(block, 1, 0);
        // Two steps get the block going, as the fixed target is to take over a movement already
        // under way.
        level.Step();
        level.Step();
        ASSERT_TRUE(block.Moving());
        const engine::Vec3 here = block.GetEntity().Position();
        block.MoveToFixedTarget({here.x + distance, here.y, 0});
        // 6 squares per second for 0.02 s covers 0.12 of a square a step.
        EXPECT_EQ(block.MovementFixedFrames(), distance < 0.12f ? 0 : 1) << distance;
        level.Step();
        EXPECT_EQ(block.GetMovementMode(), MovementMode::Rest) << distance;
        EXPECT_FALSE(block.Moving());
    }
}

TEST(BlockMovement, SnappingRoundsHalvesToTheEvenSquare) {
    struct Case {
        float in;
        float out;
    };
    // The halves are the telling cases: std::round would take 2.5 to 3 and -0.5 to -1, while here
    // they go to the even 2 and 0. A negative zero passes too, since it compares equal to 0.
    for (const Case c : {Case{2.6f, 3}, Case{2.4f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0},
                         Case{-1.5f, -2}}) {
        EXPECT_EQ(engine::RoundHalfEven(c.in), c.out) << c.in;
    }
}

TEST(BlockMovement, AFinishingHandlerThatIgnoresZeroMovementsIsSkippedForAStopInPlace) {
    for (bool ignoreZero : {true, false}) {
        LevelHarness level(LevelText("####\n#a.#\n####\n"));
        Block& block = level.RequireBlockAt(1, 1);
        int handled = 0;
        block.ThisMovementFinishedSubscribe(
            [&](Block& b) {
                ++handled;
                // A handler takes over the end of the move, so it has to end the turn itself or
                // the level would never become idle.
                b.StopFinishedDefault();
            },
            ignoreZero);
        level.Flick(block, -1, 0);
        ASSERT_TRUE(level.RunUntilIdle());
        // The wall is right beside the block, so the movement has zero length. With ignoreZero the
        // handler is passed over and the turn ends by default; either way one move is counted.
        EXPECT_EQ(handled, ignoreZero ? 0 : 1);
        EXPECT_EQ(level.Moves().MoveCount(), 1);
        EXPECT_EQ(block.DebugMovementFinishedLength(), 0);  // cleared at the end of the turn
    }
}

TEST(BlockMovement, AHandlerOwnsTheEndOfTheMoveUntilItEndsTheTurn) {
    LevelHarness level(LevelText("#####\n#a..#\n#####\n"));
    Block& block = level.RequireBlockAt(1, 1);
    Block* held = nullptr;
    // Only keeps the block and does not end the turn, which therefore stays open.
    block.ThisMovementFinishedSubscribe([&](Block& b) { held = &b; }, true);
    level.Flick(block, 1, 0);
    // Far longer than a slide of two squares needs, so if the turn is still busy afterwards, it is
    // the handler that holds it.
    level.RunFrames(120);
    ASSERT_EQ(held, &block);
    EXPECT_TRUE(level.Moves().Busy());  // nobody ended the turn yet
    held->StopFinishedDefault();
    ASSERT_TRUE(level.RunUntilIdle(5));
    EXPECT_EQ(level.Moves().MoveCount(), 1);
}

// A flick into an adjacent wall or block goes nowhere, but is seen and heard: the turn is
// counted as the rules say, the block knocks once, and its pictures lean towards the flick
// and come back within a few frames while its body never leaves its square.
TEST(BlockMovement, AFlickThatMovesNothingKnocksAndBumpsTheBlocksPicturesOnly) {
    struct Case {
        const char* name;
        int dx, dy;
    };
    for (const Case c : {Case{"into the wall", -1, 0}, Case{"into the block beside it", 1, 0},
                         Case{"into the wall above", 0, -1}}) {
        SCOPED_TRACE(c.name);
        LevelHarness level(
            LevelText("#####\n#ab.#\n#####\n",
                      "a = { block = \"draggable\" }\nb = { block = \"draggable\" }"));
        level.RunFrames(1);
        Block& block = level.RequireBlockAt(1, 1);
        const auto* nudge = block.GetComponent<BlockNudge>();
        ASSERT_NE(nudge, nullptr);
        const engine::Vec3 square = block.GetEntity().Position();
        // The pictures hang on the body's entity, so its distance from the block's square is the
        // lean to be measured.
        const engine::Entity& body = block.BlockBody()->GetEntity();
        level.Flick(block, c.dx, c.dy);
        // Map rows run down, the world's y up.
        const engine::Vec2 towards{static_cast<float>(c.dx), static_cast<float>(-c.dy)};
        float furthest = 0;
        float sideways = 0;
        int frames = 0;
        // Goes on until the turn is over and the bump has died down, as either may end first. The
        // limit of 120 frames turns a bump that never ends into a failed check below instead of an
        // endless loop.
        do {
            level.RunFrames(1);
            ++frames;
            const engine::Vec2 offset = (body.Position() - square).XY();
            // The offset is split into its part along the flick and its part across it. For the
            // flick up, towards is (0, 1), so an offset of (0, 0.1) gives 0.1 along and 0 across.
            furthest = std::max(furthest, offset.x * towards.x + offset.y * towards.y);
            sideways = std::max(sideways, std::fabs(offset.x * towards.y - offset.y * towards.x));
            if (!level.Moves().Busy()) {
                EXPECT_EQ(level.SquareOf(block), (Square{1, 1}));
            }
        } while ((level.Moves().Busy() || nudge->Active()) && frames < 120);
        EXPECT_LE(frames, 20) << "about 0.15 s of game time";
        EXPECT_GT(furthest, 0.06f);
        EXPECT_LE(furthest, BlockNudge::kBumpDistance + 0.01f);
        EXPECT_LT(sideways, 0.001f);
        EXPECT_EQ(body.Position(), square) << "the pictures are back on the square";
        EXPECT_EQ(block.GetEntity().Position(), square);
        EXPECT_EQ(level.Moves().MoveCount(), 1);
        // The knock takes the place of the settling sound, which belongs to a block that has
        // really moved.
        EXPECT_EQ(level.engine.SoundRequests().PlayCount(sounds::kBlockKnock), 1);
        EXPECT_EQ(level.engine.SoundRequests().PlayCount(sounds::kBlockSettle), 0);
    }
}

TEST(BlockMovement, AFlickThatMovesNeitherKnocksNorBumps) {
    LevelHarness level(LevelText("#####\n#a..#\n#####\n"));
    level.RunFrames(1);
    Block& block = level.RequireBlockAt(1, 1);
    // The counterpart of the bump: the block slides from column 1 to 3, so it settles once and
    // does not knock.
    level.Flick(block, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_FALSE(block.GetComponent<BlockNudge>()->Active());
    EXPECT_EQ(block.BlockBody()->GetEntity().Position(), block.GetEntity().Position());
    EXPECT_EQ(level.engine.SoundRequests().PlayCount(sounds::kBlockKnock), 0);
    EXPECT_EQ(level.engine.SoundRequests().PlayCount(sounds::kBlockSettle), 1);
}

// A flick straight after a bump starts from the square, not from where the bump has the
// pictures.
TEST(BlockMovement, AMoveCutsABumpShort) {
    LevelHarness level(LevelText("#####\n#a..#\n#####\n"));
    level.RunFrames(1);
    Block& block = level.RequireBlockAt(1, 1);
    level.Flick(block, -1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    // The turn ends before the bump does. Without a bump still running here, the second flick
    // would have nothing to cut short.
    ASSERT_TRUE(block.GetComponent<BlockNudge>()->Active());
    level.Flick(block, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    EXPECT_EQ(level.SquareOf(block), (Square{3, 1}));
    EXPECT_FALSE(block.GetComponent<BlockNudge>()->Active());
    // No part of the lean may be left over: the pictures end exactly where the block does.
    EXPECT_EQ(block.BlockBody()->GetEntity().Position(), block.GetEntity().Position());
}

}  // namespace
}  // namespace glissade::testing
