/*
 * Takes the finale through both testers: a scripted solution is recorded, the shipped recording is
 * replayed, and random moves are played on a small board with a Quintor pad. The first two tests
 * read their level from the default content folder, so editing that level can invalidate the
 * flicks listed here or the shipped recording.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/GameAssets.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/io/Files.h"
#include "gadgets/Quintor.h"
#include "tests/testing/RecordingSupport.h"
#include "tests/testing/TesterRig.h"

namespace glissade::testing {
namespace {

std::string ShippedFinale() {
    const auto text = engine::ReadFile(DefaultContentFolder() / "levels" / "finale.toml");
    EXPECT_TRUE(text.has_value());
    // An ASSERT cannot be used in a function that returns a value, so a missing file is noted as a
    // failure and the caller goes on with an empty text.
    return text.value_or("");
}

// Each entry is the start square's x and y, then the flick's x and y direction: {1, 2, 1, 0}
// flicks the block at (1, 2) to the right. The order matters, since later flicks rely on where
// earlier ones left the blocks.
const std::vector<std::array<int, 4>> kSolution{{1, 2, 1, 0},  {8, 4, -1, 0}, {8, 2, 0, 1},
                                                {1, 6, 1, 0},  {2, 4, 0, 1},  {7, 6, -1, 0},
                                                {8, 6, -1, 0}, {4, 6, 0, -1}};

TEST(FinaleTesters, TheSolutionIsRecordedAsACompletedLevelAndTheCurtainAddsNoMoves) {
    const LevelRecording recording = RecordCompletedPlay(ShippedFinale(), kSolution);
    EXPECT_TRUE(recording.levelComplete);
    EXPECT_EQ(recording.levelName, "finale");
    // Eight flicks must give eight moves, so one added by the curtain would show as a ninth.
    // Stopping here on a mismatch also keeps back() below from being called on an empty list.
    ASSERT_EQ(recording.moves.size(), kSolution.size());
    for (const LevelMove& move : recording.moves)
        EXPECT_TRUE(move.MoveComplete);
    EXPECT_EQ(recording.moves.back().EndState.y, 6);  // up on the Quintor's square
}

TEST(FinaleTesters, TheShippedCompleteRecordingReplaysWithoutAProblem) {
    TesterRig rig(ShippedFinale());
    const LevelRecording recording =
        ReadRecordingFile(DefaultContentFolder() / "recordings" / "complete" / "finale.json");
    ASSERT_TRUE(recording.levelComplete);
    EXPECT_EQ(recording.levelGuid, rig.Level().guid);
    rig.StartTest(rig.Recorded().TestRecording(rig, recording));
    ASSERT_TRUE(rig.RunToCompletion());
    EXPECT_EQ(rig.problems, std::vector<std::string>{});
    EXPECT_EQ(rig.completed, 1);
}

// Random play that reaches the Quintor sees a completed level, starts it over before the
// cut scene is done, and goes on: the cut scene never gets as far as the curtain (no
// credits scene is registered here, so loading it would throw).
TEST(FinaleTesters, RandomPlayThatReachesTheQuintorStartsTheLevelOverAndGoesOn) {
    auto moves = std::make_shared<MoveLog>();
    TesterRig rig(LevelText("######\n"
                            "#a.Q.#\n"
                            "#....#\n"
                            "#zzzz#\n"
                            "######\n",
                            "a = { block = \"draggable\" }\nQ = { pad = \"quintor\" }\n"
                            "z = { pad = \"zapper\", curtain = true }",
                            "\"Quintor\""),
                  moves);
    rig.Engine().GetRandom().Seed(11);
    // Zeroed after the rig is built, so that loads made by its constructor are not counted; the
    // load made by the test itself is the first.
    moves->levelStarts = 0;
    rig.Fuzz().MoveCount = 40;
    int played = 0;
    rig.StartTest(rig.Fuzz().TestLevel(rig, rig.Level(), true, false));
    ASSERT_TRUE(rig.Engine().RunUntil(
        [&] {
            // The player is looked up anew at each poll and may be absent. The sum is of polls
            // that found it playing, not of separate showings.
            if (auto* player =
                    rig.Engine().CurrentScene().FindObjectOfType<engine::TimelinePlayer>())
                played += player->Playing() ? 1 : 0;
            return rig.completed > 0;
        },
        200000));
    EXPECT_EQ(rig.problems, std::vector<std::string>{});
    // A second completion can only come from play that went on after the first.
    EXPECT_GT(moves->completions, 1);
    EXPECT_GT(moves->levelStarts, moves->completions);  // started over after each
    EXPECT_GT(played, 0);
    EXPECT_NE(rig.Engine().CurrentScene().BuildIndex(), 3);
}

}  // namespace
}  // namespace glissade::testing
