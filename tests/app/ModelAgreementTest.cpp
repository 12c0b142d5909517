#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/BoardModelBuilder.h"
#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "core/model/Solver.h"
#include "play/ModelAgreement.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TwelveSquareBoard.h"

namespace glissade::testing {
namespace {

std::size_t ScratchFolders() {
    std::size_t count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
        if (entry.path().filename().string().starts_with("glissade-agreement-"))
            ++count;
    }
    return count;
}

std::vector<model::Move> SolutionOf(const LevelData& level) {
    const BoardModel model = BuildBoardModel(level);
    return model::Solve(model.layout, model.board).moves;
}

// The solver's solution, flicked in the game, solves the board: it may be saved. The check
// leaves no file behind.
TEST(ModelAgreement, TheSolversSolutionSolvesTheBoardInTheGame) {
    // A temporary folder of this test's own: other tests running at the same time make and
    // remove scratch folders of theirs in the system's.
    TempFolder temporary;
    const char* const previous = std::getenv("TMPDIR");
    const std::string restore = previous ? previous : "";
    ::setenv("TMPDIR", temporary.Path().c_str(), 1);
    const std::size_t before = ScratchFolders();
    for (const LevelData& level :
         {TwelveSquareBoard(),
          LoadLevelFile(DefaultContentFolder() / "levels" / "grand-tour.toml", 6)}) {
        SCOPED_TRACE(level.reference.levelName);
        const std::vector<model::Move> solution = SolutionOf(level);
        const ModelAgreement agreement = CheckModelAgreement(ShippedAssets(), level, solution);
        EXPECT_TRUE(agreement.agreed) << agreement.sentence;
        EXPECT_EQ(agreement.moves, static_cast<int>(solution.size()));
        EXPECT_TRUE(agreement.sentence.empty());
    }
    EXPECT_EQ(ScratchFolders(), before);
    if (previous)
        ::setenv("TMPDIR", restore.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// Moves that do not solve the board are refused with the move where it goes wrong.
TEST(ModelAgreement, AFailedPlaybackNamesTheMoveInAPlainSentence) {
    const LevelData level = TwelveSquareBoard();
    std::vector<model::Move> moves = SolutionOf(level);
    ASSERT_GE(moves.size(), 2u);
    moves.pop_back();
    const ModelAgreement shortOfIt = CheckModelAgreement(ShippedAssets(), level, moves);
    EXPECT_FALSE(shortOfIt.agreed);
    EXPECT_TRUE(shortOfIt.sentence.starts_with(
        fmt::format("The game and the solver part at move {} of {} (the block on column",
                    moves.size(), moves.size())))
        << shortOfIt.sentence;
    EXPECT_NE(shortOfIt.sentence.find("the level is not complete"), std::string::npos);

    // Where the two boards differ after a move, the sentence says how.
    const BoardModel model = BuildBoardModel(level);
    Playback parted;
    parted.movesPlayed = 2;
    parted.disagreement =
        "the physics and the model part after move 2 (9,3,0,1):\n  - block at (9, 5): at (9, 6) "
        "in the physics\n  - move count 2 in the physics, 3 in the model";
    const ModelAgreement described = DescribePlayback(parted, model, moves);
    EXPECT_FALSE(described.agreed);
    EXPECT_EQ(described.partsAtMove, 2);
    ASSERT_EQ(described.differences.size(), 2u);
    EXPECT_EQ(described.differences[1], "move count 2 in the physics, 3 in the model");
    EXPECT_TRUE(described.sentence.ends_with("): block at (9, 5): at (9, 6) in the physics."))
        << described.sentence;
    EXPECT_TRUE(described.sentence.starts_with("The game and the solver part at move 2 of "))
        << described.sentence;
}

}  // namespace
}  // namespace glissade::testing
