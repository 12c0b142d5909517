#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "content/BoardModelBuilder.h"
#include "content/SceneBoardSnapshot.h"
#include "core/MoveRules.h"
#include "core/model/Solver.h"
#include "engine/core/Entity.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/LevelControls.h"
#include "flow/LevelHints.h"
#include "flow/SceneManager.h"
#include "gadgets/BlockCountSolvability.h"
#include "progress/GameSession.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

constexpr const char* kLegend =
    "a = { block = \"draggable\" }\n"
    "b = { block = \"draggable\" }\n"
    "u = { block = \"draggable\", allow = [\"up\", \"down\"] }\n"
    "n = { block = \"draggable\", count = 1 }\n"
    "z = { pad = \"zapper\" }\n"
    "x = { pad = \"target\" }\n"
    "y = { pad = \"target\" }\n";
constexpr const char* kGadgets = "\"BlockZapper\", \"BlockLimited\"";

// Two blocks, two targets, a few moves: which block goes first, and where, matters.
constexpr const char* kTwoTargets =
    "########\n"
    "#a.....#\n"
    "#..##..#\n"
    "#.....y#\n"
    "#b....x#\n"
    "########\n";

std::string Level(const char* map) {
    return LevelText(map, UsedLegend(map, kLegend), kGadgets);
}

LevelHints& Hints(LevelHarness& level) {
    auto* hints = level.Scene().FindObjectOfType<LevelHints>();
    // Throws because a reference cannot be null; googletest reports the exception as a failure of
    // the test.
    if (!hints)
        throw std::runtime_error("no hints");
    return *hints;
}

LevelControls& Controls(LevelHarness& level) {
    return *level.Scene().FindObjectOfType<LevelControls>();
}

bool Shown(const engine::Component* widget) {
    // A null widget counts as not shown, and so does one whose parent is inactive.
    return widget && widget->GetEntity().ActiveInHierarchy();
}

// The moves of a shortest solution from the scene's position, by a search of its own.
int MovesToSolve(LevelHarness& level) {
    // Built anew from the scene at each call, so the answer is for the position as it stands,
    // after whatever moves have been played.
    const BoardModel model = BuildBoardModel(level.level);
    const SceneBoard now = BoardFromScene(level.Scene(), level.level, model.layout);
    const model::Solution solution = model::Solve(model.layout, now.board);
    EXPECT_TRUE(solution.solved);
    return static_cast<int>(solution.moves.size());
}

// Plays the hint shown, as the player would flick it.
void FollowHint(LevelHarness& level) {
    LevelHints& hints = Hints(level);
    Block* block = hints.HintedBlock();
    // An ASSERT in a helper ends only the helper. The calling test goes on, and its own checks
    // then have to show that no move was made.
    ASSERT_NE(block, nullptr);
    const int d = *hints.HintedDirection();
    // The move goes through the same rules as a player's. The row step is negated because rows are
    // counted down the map while y points up.
    const MoveDecision decision = CheckPlayerMove(
        level.Moves(), *block,
        {static_cast<float>(model::kColumnStep[d]), static_cast<float>(-model::kRowStep[d]), 0});
    ASSERT_TRUE(decision.Allowed());
    block->StartMove(decision.movement);
    ASSERT_TRUE(level.RunUntilIdle());
    level.RunFrames(2);
}

TEST(Hints, EachHintIsTheFirstMoveOfAShortestSolutionShownOnItsBlock) {
    LevelHarness level(Level(kTwoTargets));
    const int par = MovesToSolve(level);
    // A solution of one or two moves would hardly test that each hint follows on from the one
    // before.
    ASSERT_GE(par, 3);
    const ColorScheme& scheme = level.Scene().FindObjectOfType<SceneManager>()->ColorScheme();
    // Several shortest solutions may exist, so the loop never compares moves, only lengths: a par
    // of 4 must leave 3, 2 and 1 after each hint followed. After the last move the level is
    // complete, so nothing is searched.
    for (int left = par; left > 0; --left) {
        LevelHints& hints = Hints(level);
        hints.RequestHint();
        hints.FinishSearches();
        ASSERT_NE(hints.Arrow(), nullptr) << left << " moves from the end";
        Block* block = hints.HintedBlock();
        ASSERT_NE(block, nullptr);
        // On the block, pointing its way, in the highlight colour.
        const engine::Vec3 at = hints.Arrow()->Position();
        // The tolerance allows for the small shift of the arrow while it pulses.
        EXPECT_NEAR(at.x, block->GetEntity().Position().x, 0.2f);
        EXPECT_NEAR(at.y, block->GetEntity().Position().y, 0.2f);
        // A direction is an index in steps of 45 degrees, so 2 means 90.
        EXPECT_FLOAT_EQ(hints.Arrow()->Rotation(),
                        engine::Degrees0To360(static_cast<float>(*hints.HintedDirection() * 45)));
        const auto* head = hints.Arrow()->FindChild("Head")->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(head->GetColor().r, scheme.UIHighlight.r);
        EXPECT_EQ(head->GetColor().g, scheme.UIHighlight.g);
        FollowHint(level);
        EXPECT_EQ(hints.Arrow(), nullptr);  // gone with the move
        if (left > 1) {
            EXPECT_EQ(MovesToSolve(level), left - 1);  // one move nearer: a shortest way
        }
    }
    EXPECT_TRUE(level.Moves().IsLevelComplete());
    EXPECT_EQ(level.Moves().MoveCount(), par);
}

TEST(Hints, TheRequestReturnsAtOnceAndTheAnswerComesInAFrameUpdate) {
    LevelHarness level(Level(kTwoTargets));
    LevelHints& hints = Hints(level);
    hints.RequestHint();
    EXPECT_TRUE(hints.Searching());
    EXPECT_EQ(hints.Arrow(), nullptr);
    // The worker's answer is in, and still only a frame takes it up.
    hints.WaitForAnswer();
    EXPECT_TRUE(hints.Searching());
    EXPECT_EQ(hints.Arrow(), nullptr);
    level.RunFrames(1);
    EXPECT_NE(hints.Arrow(), nullptr);
    EXPECT_FALSE(hints.Searching());
}

TEST(Hints, TheHKeyAndTheHintButtonBothAsk) {
    for (const bool key : {true, false}) {
        LevelHarness level(Level(kTwoTargets));
        LevelHints& hints = Hints(level);
        ASSERT_NE(hints.hintButton.Get(), nullptr);
        EXPECT_EQ(hints.hintButton.Get()->GetEntity().Name(), "Hint Button");
        if (key) {
            level.engine.Input().BeginFrame();
            level.engine.Input().keysDown = {engine::Key::Hint};
            level.RunFrames(1);
            // Emptied so that the key is not still down in later frames.
            level.engine.Input().keysDown.clear();
        } else {
            ASSERT_TRUE(hints.hintButton.Get()->Activate());
        }
        // Either will do, because a fast worker may have answered within the frame that was just
        // run.
        EXPECT_TRUE(hints.Searching() || hints.Arrow()) << (key ? "H" : "the button");
        hints.FinishSearches();
        EXPECT_NE(hints.Arrow(), nullptr) << (key ? "H" : "the button");
    }
}

TEST(Hints, TheArrowPulsesThenGoesAfterAFewSeconds) {
    LevelHarness level(Level(kTwoTargets));
    LevelHints& hints = Hints(level);
    hints.RequestHint();
    hints.FinishSearches();
    ASSERT_NE(hints.Arrow(), nullptr);
    // Sets keep only distinct values, so more than ten of each in one pulse means a gradual change
    // and not a blink between two states.
    std::set<float> alphas;
    std::set<float> xs;
    for (int frame = 0; frame < LevelHints::kPulseFrames; ++frame) {
        level.RunFrames(1);
        ASSERT_NE(hints.Arrow(), nullptr);
        const auto* head = hints.Arrow()->FindChild("Head")->GetComponent<engine::SpriteRenderer>();
        alphas.insert(head->GetColor().a);
        EXPECT_GE(head->GetColor().a, 0.7f);
        // The sum changes with a shift along a row or along a column, so the check need not know
        // which way the arrow points.
        xs.insert(hints.Arrow()->Position().x + hints.Arrow()->Position().y);
    }
    EXPECT_GT(alphas.size(), 10u);
    EXPECT_GT(xs.size(), 10u);
    // The frames of the pulse have already passed, so this goes beyond the arrow's whole time.
    level.RunFrames(LevelHints::kArrowFrames);
    EXPECT_EQ(hints.Arrow(), nullptr);
    EXPECT_EQ(hints.HintedBlock(), nullptr);
}

TEST(Hints, AnAnswerForAPositionThePlayerHasLeftShowsNothing) {
    LevelHarness level(Level(kTwoTargets));
    LevelHints& hints = Hints(level);
    hints.RequestHint();
    level.Flick(1, 4, 1, 0);  // b moves before the answer is taken up
    ASSERT_TRUE(level.RunUntilIdle());
    // The move itself ran frames, so the answer may have come during it or may come only now. In
    // both cases it belongs to the old position and must leave no arrow.
    hints.FinishSearches();
    level.RunFrames(1);
    EXPECT_EQ(hints.Arrow(), nullptr);
    // A new request is of the new position.
    hints.RequestHint();
    hints.FinishSearches();
    EXPECT_NE(hints.Arrow(), nullptr);
}

// A crowded open board: the search has many positions to go through before its answer.
constexpr const char* kCrowded =
    "############\n"
    "#a........b#\n"
    "#..........#\n"
    "#....x.....#\n"
    "#..........#\n"
    "#..........#\n"
    "#.a......b.#\n"
    "#b........a#\n"
    "############\n";

TEST(Hints, LeavingTheLevelWhileASearchRunsLeavesTheWorkerAlone) {
    LevelHarness level(Level(kCrowded));
    Hints(level).RequestHint();
    // The second request adds a judgement to the hint, so the scene is left with both kinds of
    // search asked for.
    Hints(level).RequestJudgement();
    ASSERT_TRUE(Controls(level).restartButton.Get()->Activate());
    // Long enough for the transition to end and the level to be loaded again. The hints have to be
    // looked up afresh afterwards, because the old ones went with the old scene.
    level.RunFrames(static_cast<int>(SceneManager::kTransitionOutSeconds * 60) + 5);
    LevelHints& fresh = Hints(level);
    EXPECT_FALSE(fresh.Searching());
    EXPECT_EQ(fresh.Arrow(), nullptr);
    // The new scene's hints search for themselves, with a memory of their own.
    fresh.RequestHint();
    fresh.FinishSearches();
    EXPECT_FALSE(fresh.Searching());
    const engine::UIText* note = Controls(level).lostNotice.Get();
    // The board may be too large for the search's limits, so an arrow and the note that there is
    // no hint are both good answers.
    EXPECT_TRUE(fresh.Arrow() || (Shown(note) && note->text == LevelHints::kNoHintText));
}

TEST(Hints, ASearchThatGivesUpSaysNoHintAndProvesNothing) {
    LevelHarness level(Level(kTwoTargets));
    LevelHints& hints = Hints(level);
    // Two states are too few for a level that needs at least three moves, so the search stops
    // without an answer. That is no proof of a loss, so the level must not be marked lost and the
    // restart button must not be highlighted.
    hints.limits.maxStates = 2;
    hints.RequestHint();
    hints.FinishSearches();
    LevelControls& controls = Controls(level);
    EXPECT_EQ(hints.Arrow(), nullptr);
    EXPECT_FALSE(controls.LevelLost());
    ASSERT_TRUE(Shown(controls.lostNotice.Get()));
    EXPECT_STREQ(controls.lostNotice.Get()->text.c_str(), LevelHints::kNoHintText);
    EXPECT_FALSE(Shown(controls.restartHighlight.Get()));
    // One frame more than the note lasts. The notice and the move counter share a line, so one has
    // to go before the other returns.
    level.RunFrames(LevelControls::kNoteFrames + 1);
    EXPECT_FALSE(Shown(controls.lostNotice.Get()));
    EXPECT_TRUE(Shown(controls.moveCounter.Get()));  // the counter has its line back
}

// Losses that only a search of the board proves, and moves that cost nothing.
struct LossCase {
    const char* what;
    const char* map;
    int column, row, dx, dy;  // the move that may cost the level
    const char* notice;       // nullptr: none
};

void PrintTo(const LossCase& c, std::ostream* out) {
    *out << c.what;
}

class LossNotice : public ::testing::TestWithParam<LossCase> {};

TEST_P(LossNotice, TheSearchDecidesWhereCountingBlocksCannot) {
    const LossCase& c = GetParam();
    LevelHarness level(Level(c.map));
    LevelControls& controls = Controls(level);
    level.Flick(c.column, c.row, c.dx, c.dy);
    ASSERT_TRUE(level.RunUntilIdle());
    level.RunFrames(2);
    // Counting blocks sees enough of them left to cover the targets.
    EXPECT_TRUE(BlockCountSolvability().StillSolvable(level.Scene()));
    Hints(level).FinishSearches();
    level.RunFrames(1);
    EXPECT_FALSE(controls.Judging());
    // The cases without a notice must leave the screen as it was, with the counter in place and no
    // restart highlight.
    if (!c.notice) {
        EXPECT_FALSE(controls.LevelLost());
        EXPECT_FALSE(Shown(controls.lostNotice.Get()));
        EXPECT_FALSE(Shown(controls.restartHighlight.Get()));
        EXPECT_TRUE(Shown(controls.moveCounter.Get()));
        return;
    }
    ASSERT_TRUE(controls.LevelLost());
    ASSERT_TRUE(Shown(controls.lostNotice.Get()));
    EXPECT_EQ(controls.lostNotice.Get()->text, c.notice);
    EXPECT_FALSE(Shown(controls.moveCounter.Get()));
    EXPECT_TRUE(Shown(controls.restartHighlight.Get()));
    EXPECT_FALSE(Hints(level).hintButton.Get()->Interactable());  // nothing left to hint
}

// The cases come in pairs that differ only in the block left over. With u, which keeps to column
// 1, the target in column 5 is out of reach; with b, a move right and a move up from the bottom
// row reach it. The notice tells a block lost to the zapper from a count used up.
INSTANTIATE_TEST_SUITE_P(
    Cases, LossNotice,
    ::testing::Values(
        // u moves only up and down, in a column without the target.
        LossCase{"a zap leaves only a block that cannot reach the target",
                 "#######\n#a..zx#\n#.....#\n#u....#\n#######\n", 1, 1, 1, 0,
                 LevelControls::kLostNoticeText},
        LossCase{"a zap leaves a block that still can",
                 "#######\n#a..zx#\n#.....#\n#b....#\n#######\n", 1, 1, 1, 0, nullptr},
        LossCase{"the last move of a count leaves only a block that cannot reach the target",
                 "#######\n#n...x#\n#.....#\n#u....#\n#######\n", 1, 1, 0, 1,
                 LevelControls::kNoMovesNoticeText},
        LossCase{"the last move of a count leaves a block that still can",
                 "#######\n#n...x#\n#.....#\n#b....#\n#######\n", 1, 1, 0, 1, nullptr}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::to_string(info.index); });

TEST(Hints, AHintAskedWhereNoMovesCanSolveTheLevelSaysSo) {
    LevelHarness level(LevelText("######\n#r...#\n#...x#\n######\n",
                                 "r = { block = \"draggable\", allow = [\"right\"] }\n"
                                 "x = { pad = \"target\" }"));
    // The block can only slide right along row 1 to column 4, and the target is in row 2. Here the
    // hint request alone proves the loss, with no move made before it.
    LevelHints& hints = Hints(level);
    hints.RequestHint();
    hints.FinishSearches();
    LevelControls& controls = Controls(level);
    EXPECT_EQ(hints.Arrow(), nullptr);
    ASSERT_TRUE(controls.LevelLost());
    EXPECT_EQ(controls.lostNotice.Get()->text, LevelControls::kNoMovesNoticeText);
    EXPECT_TRUE(Shown(controls.restartHighlight.Get()));
}

std::string Bytes(const std::filesystem::path& file) {
    // Binary mode keeps line endings as they are on disk, so that the comparison is of the exact
    // bytes.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
    // Keyed by path, so comparing two of these maps shows a file added or removed as well as one
    // changed.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[entry.path().string()] = Bytes(entry.path());
    }
    return files;
}

TEST(Hints, HintsLeaveTheSaveGameAsItWas) {
    TempFolder folder;
    auto session = std::make_shared<GameSession>(folder.Path());
    GameAssets assets = ShippedAssets();
    assets.session = session;
    LevelHarness level(Level(kTwoTargets), assets);
    level.Flick(1, 4, 1, 0);
    ASSERT_TRUE(level.RunUntilIdle());
    level.RunFrames(2);
    // Saved before the first snapshot, so that there is a file to compare and the visit's own
    // changes are not taken for the hint's.
    session->SaveGame().Save();  // the visit so far, on disk
    const auto before = FolderContents(folder.Path());
    ASSERT_TRUE(before.contains((folder.Path() / "gameSave.save").string()));
    // A copy of the save in memory, since a change there might not have reached the disk by the
    // end of the test.
    const SaveGameFile kept = session->SaveGame();

    LevelHints& hints = Hints(level);
    hints.RequestHint();
    hints.FinishSearches();
    ASSERT_NE(hints.Arrow(), nullptr);
    level.RunFrames(LevelHints::kArrowFrames + 2);
    hints.RequestHint();  // and again, once the arrow has gone
    hints.FinishSearches();
    EXPECT_EQ(FolderContents(folder.Path()), before);
    EXPECT_TRUE(session->SaveGame() == kept);
}

}  // namespace
}  // namespace glissade::testing
