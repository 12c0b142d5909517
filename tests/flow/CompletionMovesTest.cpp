/*
 * Plays a one-row level to its end with a given list of flicks and compares the completion
 * dialog's line with the expected wording. Each case is built from level text, and the block comes
 * to rest after each flick before the next is sent. The dialog is then looked up in the scene, so
 * both its text and its visibility are checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/LevelCompletionDialog.h"
#include "progress/GameSession.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

struct MovesCase {
    const char* par;          // the level file's line, "" for none
    std::vector<int> flicks;  // dx of each flick of a along the row
    const char* shown;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MovesCase.
void PrintTo(const MovesCase& c, std::ostream* out) {
    *out << c.shown;
}

class CompletionMoves : public ::testing::TestWithParam<MovesCase> {};

// The dialog tells the moves the player took, as the counter words them, against the par.
TEST_P(CompletionMoves, TheDialogSaysHowManyMovesItTookAndThePar) {
    const MovesCase& c = GetParam();
    // Declared first so that it is destroyed last, after the session and the level that use it.
    TempFolder folder;
    GameAssets assets = ShippedAssets();
    assets.session = std::make_shared<GameSession>(folder.Path());
    std::string text = LevelText("#######\n#a...x#\n#######\n",
                                 "a = { block = \"draggable\" }\nx = { pad = \"target\" }");
    // An empty par inserts nothing, which gives a level without one.
    text.insert(text.find("gadgets"), c.par);
    LevelHarness level(text, assets);
    for (int dx : c.flicks) {
        // The column is read anew for each flick, as the block slides: a flick right takes it from
        // 1 to 5.
        level.Flick(level.SquareOf(*level.Scene().FindObjectOfType<Block>()).column, 1, dx, 0);
        ASSERT_TRUE(level.RunUntilIdle());
        level.RunFrames(1);
    }
    level.RunFrames(3);
    const auto* dialog = level.Scene().FindObjectOfType<LevelCompletionDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->GetEntity().ActiveInHierarchy());
    ASSERT_NE(dialog->MovesLine.Get(), nullptr);
    EXPECT_EQ(dialog->MovesLine.Get()->text, c.shown);
    EXPECT_TRUE(dialog->MovesLine.Get()->GetEntity().ActiveInHierarchy());
}

// A flick into the wall beside the block counts as a move, so {-1, -1, 1} makes 3.
INSTANTIATE_TEST_SUITE_P(Lines, CompletionMoves,
                         ::testing::Values(MovesCase{"par = 1\n", {1}, "Solved in 1 move (par 1)"},
                                           MovesCase{
                                               "par = 1\n", {-1, 1}, "Solved in 2 moves (par 1)"},
                                           MovesCase{"", {1}, "Solved in 1 move"},
                                           MovesCase{"", {-1, -1, 1}, "Solved in 3 moves"}));

TEST(CompletionMoves, TheWordingFollowsTheMoveCounter) {
    EXPECT_EQ(LevelCompletionDialog::MovesText(12, 9), "Solved in 12 moves (par 9)");
    // A par of 0 stands for none, so the bracket is left out.
    EXPECT_EQ(LevelCompletionDialog::MovesText(0, 0), "Solved in 0 moves");
}

}  // namespace
}  // namespace glissade::testing
