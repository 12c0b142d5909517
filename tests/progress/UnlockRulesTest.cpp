/*
 * Checks how completed levels decide which levels are playable, how stages are divided, how near
 * the next gadget is, which level comes next and how completion messages are parsed. The fixture's
 * session works in a temporary folder and sees the fixture's own level list through a non-owning
 * pointer, so a test edits the levels in place and the next query sees the edit. Completed levels
 * count as stars towards gadget thresholds of 0, 3 and 6.
 */
#include <gtest/gtest.h>

#include "progress/GameSession.h"
#include "progress/LevelManager.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

SceneReference Level(int i, std::vector<PuzzleGadget> gadgets = {}) {
    SceneReference r;
    r.guid = "guid-" + std::to_string(i);
    r.levelName = "level-" + std::to_string(i);
    r.puzzleGadgets = std::move(gadgets);
    return r;
}

// The folder is declared before the session because the session's initialiser takes its path.
// Members are destroyed in reverse, so the folder outlives the session.
struct UnlockRules : ::testing::Test {
    TempFolder folder;
    GameSession session{folder.Path()};
    LevelManager manager;
    std::shared_ptr<AchievementManager> achievements = std::make_shared<AchievementManager>();

    // The catalogue pointer is built with an empty owner, so it counts no references and deletes
    // nothing when the session lets go of it.
    void SetUp() override {
        // Thresholds 0, 3 and 6 for the first three gadgets.
        achievements->Achievements = {{PuzzleGadget::FloorRotateStopping, 0, "", "", "", ""},
                                      {PuzzleGadget::BlockZapper, 3, "", "", "", ""},
                                      {PuzzleGadget::BlockLimited, 6, "", "", "", ""}};
        manager.achievementManager = achievements;
        for (int i = 0; i < 30; ++i)
            manager.levels.push_back(Level(i));
        // The session reads the fixture's catalogue as it is changed by each test.
        session.SetCatalogue(
            std::shared_ptr<const LevelManager>(std::shared_ptr<void>(), &manager));
    }

    void Complete(int index) {
        session.SaveGame().completedLevels.Add(
            manager.levels[static_cast<std::size_t>(index)].guid);
    }
    LevelState State(int index) {
        return session.LevelStateFor(manager.levels[static_cast<std::size_t>(index)]);
    }
};

TEST_F(UnlockRules, OnAFreshSaveOnlyTheFirstLevelIsPlayable) {
    manager.levels[0].puzzleGadgets = {PuzzleGadget::FloorRotateStopping};  // threshold 0
    EXPECT_EQ(State(0), LevelState::Available);
    for (int i = 1; i < 30; ++i)
        EXPECT_EQ(State(i), LevelState::Locked) << i;
    // Being first does not excuse a level from its gadgets: no stars against a threshold of 3
    // leaves it locked.
    manager.levels[0].puzzleGadgets = {PuzzleGadget::BlockZapper};
    EXPECT_EQ(State(0), LevelState::Locked);
}

TEST_F(UnlockRules, NoStageGatesAndCompletedStaysCompleted) {
    manager.levels[29].puzzleGadgets = {PuzzleGadget::BlockLimited};  // needs 6 stars
    Complete(29);  // completed once, though its gadget is now out of reach
    // Two completed levels give 2 stars, short of the 6 that level 29 needs, so its state can only
    // come from having been completed.
    Complete(0);
    EXPECT_EQ(State(29), LevelState::Completed);
    EXPECT_EQ(State(5), LevelState::Available);                  // stage 1, untouched
    EXPECT_EQ(State(26), LevelState::Available);                 // stage 3
    manager.levels[27].puzzleGadgets = {PuzzleGadget::Quintor};  // no achievement entry
    EXPECT_EQ(State(27), LevelState::Locked);
}

TEST_F(UnlockRules, StagesOfTwelve) {
    EXPECT_EQ(manager.StageNumberFor(manager.levels[0]), 1);
    EXPECT_EQ(manager.StageNumberFor(manager.levels[11]), 1);
    EXPECT_EQ(manager.StageNumberFor(manager.levels[12]), 2);
    EXPECT_EQ(manager.StageCount(), 3);
    // An index divided by 12, plus 1, gives the stage: 3 falls in stage 1, 23 is the last of stage
    // 2, and 24 and 29 are in stage 3.
    for (int i : {3, 23, 24, 29})
        Complete(i);
    EXPECT_EQ(manager.LevelsCompleteForStage(1, session.SaveGame()), 1);
    EXPECT_EQ(manager.LevelsCompleteForStage(2, session.SaveGame()), 1);
    EXPECT_EQ(manager.LevelsCompleteForStage(3, session.SaveGame()), 2);  // 24 to 29 exist
    EXPECT_EQ(manager.LevelsInStage(1), 12);
    EXPECT_EQ(manager.LevelsInStage(3), 6);
    EXPECT_EQ(manager.LevelsInStage(4), 0);
    EXPECT_EQ(manager.LevelsInStage(0), 0);
    EXPECT_THROW(manager.StageNumberFor(Level(99)), std::out_of_range);
}

TEST_F(UnlockRules, UnlockProgressFollowsTheThresholds) {
    struct Case {
        int stars;
        PuzzleGadget current;
        int numerator;
        int denominator;
    };
    // The target is the first gadget whose threshold is not below the stars, or the last gadget
    // once all are passed. Progress counts from the threshold before it: 4 stars give 4 - 3 = 1 of
    // 6 - 3 = 3, and 7 stays capped at 3 of 3. The first gadget gives 0 of 0, so the denominator
    // can be zero.
    const Case cases[] = {
        {0, PuzzleGadget::FloorRotateStopping, 0, 0}, {3, PuzzleGadget::BlockZapper, 3, 3},
        {4, PuzzleGadget::BlockLimited, 1, 3},        {6, PuzzleGadget::BlockLimited, 3, 3},
        {7, PuzzleGadget::BlockLimited, 3, 3},        {20, PuzzleGadget::BlockLimited, 3, 3}};
    for (const Case& c : cases) {
        const GadgetProgress p = achievements->UnlockProgressFor(c.stars);
        ASSERT_NE(p.current, nullptr);
        EXPECT_EQ(p.current->gadget, c.current) << c.stars;
        EXPECT_EQ(p.numerator, c.numerator) << c.stars;
        EXPECT_EQ(p.denominator, c.denominator) << c.stars;
    }
    for (int i = 0; i < 4; ++i)
        Complete(i);
    EXPECT_EQ(session.UnlockProgressCurrent().current->gadget, PuzzleGadget::BlockLimited);
    EXPECT_TRUE(session.AchievementUnlocked(PuzzleGadget::BlockZapper));
    EXPECT_FALSE(session.AchievementUnlocked(PuzzleGadget::BlockLimited));
}

TEST_F(UnlockRules, TheNextUnlockedLevel) {
    auto next = [&](int from) {
        const SceneReference* r =
            session.NextUnlockedLevel(manager.levels[static_cast<std::size_t>(from)]);
        return r ? manager.LevelIndexes().at(r->guid) : -1;
    };
    // Nothing completed: nothing is available but level 0.
    EXPECT_EQ(next(5), 0);
    Complete(0);
    // Five completed levels leave the stars one short of 6, so BlockLimited locks the levels not
    // yet completed.
    for (int i = 6; i <= 9; ++i)
        Complete(i);
    for (auto& level : manager.levels)
        level.puzzleGadgets = {PuzzleGadget::BlockLimited};  // locked
    manager.levels[10].puzzleGadgets = {};
    EXPECT_EQ(next(5), 10);
    manager.levels[10].puzzleGadgets = {PuzzleGadget::BlockLimited};
    manager.levels[2].puzzleGadgets = {};
    EXPECT_EQ(next(5), 2);  // wraps to the start
    manager.levels[2].puzzleGadgets = {PuzzleGadget::BlockLimited};
    EXPECT_EQ(next(5), 6);    // nothing available: simply the next one
    EXPECT_EQ(next(29), -1);  // the last level with nothing available
}

TEST_F(UnlockRules, CompletionMessageLines) {
    // The name ends at the first bar and loses its trailing space; the rest, further bars and
    // carriage return included, is the message. Lines with no name are dropped, and a name without
    // a bar gives an empty message.
    manager.LevelCompletionMessagesAsset =
        "level-1 |one|two\n||\nlevel-2\n\nlevel-3|keeps the space \r\nlevel-1|later wins|x\n";
    const auto& messages = manager.LevelCompletionMessages();
    EXPECT_EQ(messages.at("guid-1"), "later wins|x");
    EXPECT_EQ(messages.at("guid-2"), "");
    EXPECT_EQ(messages.at("guid-3"), "keeps the space \r");
    EXPECT_EQ(messages.size(), 3u);
    // A separate manager, because above the later level-1 line hides whether the name with a space
    // before its bar was matched.
    LevelManager first;
    first.levels = {Level(1)};
    first.LevelCompletionMessagesAsset = "level-1 |one|two\n";
    EXPECT_EQ(first.LevelCompletionMessages().at("guid-1"), "one|two");
}

}  // namespace
}  // namespace glissade::testing
