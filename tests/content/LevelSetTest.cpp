// The shipped level set as a whole: ten stages of twelve and the final level, every gadget
// taught on its own as soon as it unlocks, boards that fit a phone held upright, and the
// names, titles, messages and colours that tell levels apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/Catalogue.h"
#include "content/GameAssets.h"
#include "content/LevelChecks.h"
#include "content/LevelFile.h"
#include "progress/PuzzleGadget.h"

namespace glissade::testing {
namespace {

constexpr std::size_t kStages = 10;
constexpr std::size_t kPerStage = 12;

// The catalogue and every level file, read once for all the tests here.
struct Shipped {
    LevelManager catalogue;
    std::vector<LevelData> levels;
};

const Shipped& TheShippedSet() {
    static const Shipped shipped = [] {
        Shipped s{LoadCatalogue(DefaultContentFolder(), 6), {}};
        for (const SceneReference& level : s.catalogue.levels) {
            s.levels.push_back(
                LoadLevelFile(DefaultContentFolder() / "levels" / (level.levelName + ".toml"), 6));
        }
        return s;
    }();
    return shipped;
}

class LevelSet : public ::testing::Test {
  protected:
    static const LevelManager& Catalogue() { return TheShippedSet().catalogue; }
    static const std::vector<LevelData>& Levels() { return TheShippedSet().levels; }
    static bool Uses(const LevelData& level, PuzzleGadget gadget) {
        const auto& gadgets = level.reference.puzzleGadgets;
        return std::find(gadgets.begin(), gadgets.end(), gadget) != gadgets.end();
    }
};

TEST_F(LevelSet, TenStagesOfTwelveThenTheFinalLevel) {
    ASSERT_EQ(Levels().size(), kStages * kPerStage + 1);
    const LevelData& last = Levels().back();
    EXPECT_EQ(last.reference.levelName, "finale");
    EXPECT_TRUE(Uses(last, PuzzleGadget::Quintor));
    for (std::size_t i = 0; i + 1 < Levels().size(); ++i) {
        EXPECT_FALSE(Uses(Levels()[i], PuzzleGadget::Quintor)) << Levels()[i].reference.levelName;
    }
}

// Each gadget first appears in unlock order, as soon as the stars it needs are in hand, in two
// small levels that show it alone; only then does it meet the others.
TEST_F(LevelSet, EveryGadgetIsTaughtAloneAsSoonAsItUnlocks) {
    const auto& achievements = Catalogue().achievementManager->Achievements;
    std::size_t previousFirst = 0;
    for (std::size_t g = 0; g + 1 < std::size(kPuzzleGadgetNames); ++g) {
        const auto gadget = static_cast<PuzzleGadget>(g);
        SCOPED_TRACE(std::string(kPuzzleGadgetNames[g]));
        std::vector<std::size_t> uses;
        for (std::size_t i = 0; i < Levels().size(); ++i) {
            if (Uses(Levels()[i], gadget))
                uses.push_back(i);
        }
        ASSERT_GE(uses.size(), 3u) << "taught twice, then combined at least once";
        // Playing in order, the level at index i is met holding i stars.
        const std::size_t stars = static_cast<std::size_t>(achievements[g].starsRequired);
        EXPECT_GE(uses[0], stars);
        EXPECT_LE(uses[0], stars + 1) << "the first level with it comes as soon as it unlocks";
        EXPECT_GT(uses[0], previousFirst);
        previousFirst = uses[0];
        for (std::size_t k = 0; k < 2; ++k) {
            const LevelData& teaching = Levels()[uses[k]];
            SCOPED_TRACE(teaching.reference.levelName);
            EXPECT_EQ(teaching.reference.puzzleGadgets, std::vector<PuzzleGadget>{gadget});
            EXPECT_GE(teaching.par, 1);
            EXPECT_LE(teaching.par, 4);
            EXPECT_EQ(teaching.reference.menuBadge, k == 0 ? "badge-new" : "");
        }
    }
}

// The camera fits the board to a phone held upright: no more than nine columns, and no
// board much wider than it is tall. The first level alone is a single corridor, so that
// the first flick has nothing else to try; the final level is as wide as its curtain.
TEST_F(LevelSet, EveryBoardFitsAPortraitScreen) {
    for (const LevelData& level : Levels()) {
        SCOPED_TRACE(level.reference.levelName);
        const std::string& name = level.reference.levelName;
        if (name == "first-flick" || name == "finale")
            continue;
        EXPECT_LE(level.width, 9);
        EXPECT_LE(level.width, level.height + 2);
    }
}

// A shipped level never sends a block round its vortices for ever.
TEST_F(LevelSet, NoVorticesSendABlockRoundForEver) {
    for (const LevelData& level : Levels())
        EXPECT_FALSE(FindVortexLoop(level)) << level.reference.levelName;
}

// The menu marks the level that brings in each gadget (checked above) and the last, hardest
// level of every stage, and no other.
TEST_F(LevelSet, TheHardestLevelOfEveryStageWearsTheChallengeBadge) {
    for (std::size_t i = 0; i + 1 < Levels().size(); ++i) {
        const SceneReference& r = Levels()[i].reference;
        SCOPED_TRACE(r.levelName);
        if (i % kPerStage == kPerStage - 1) {
            EXPECT_EQ(r.menuBadge, "badge-challenge");
        } else {
            EXPECT_NE(r.menuBadge, "badge-challenge");
        }
    }
}

TEST_F(LevelSet, NamesTitlesAndMessagesAreEachLevelsOwn) {
    std::set<std::string> names, titles, messages;
    const auto& completion = Catalogue().LevelCompletionMessages();
    for (const LevelData& level : Levels()) {
        const SceneReference& r = level.reference;
        EXPECT_TRUE(names.insert(r.levelName).second) << r.levelName;
        EXPECT_TRUE(titles.insert(r.levelTitle).second) << r.levelTitle;
        EXPECT_LE(r.levelTitle.size(), 20u) << r.levelTitle;
        const auto message = completion.find(r.guid);
        ASSERT_NE(message, completion.end()) << r.levelName;
        EXPECT_TRUE(messages.insert(message->second).second) << message->second;
        EXPECT_LE(message->second.size(), 70u) << message->second;
    }
}

// Difficulty climbs: within a stage the last level asks more than the first, and the last
// stage holds several long solutions; the colours change from one level to the next.
TEST_F(LevelSet, DifficultyAndColourChangeThroughEveryStage) {
    int longInLastStage = 0;
    for (std::size_t s = 0; s < kStages; ++s) {
        SCOPED_TRACE("stage " + std::to_string(s + 1));
        const auto first = Levels().begin() + static_cast<std::ptrdiff_t>(s * kPerStage);
        const auto end = first + static_cast<std::ptrdiff_t>(kPerStage);
        EXPECT_GT((end - 1)->par, first->par);
        for (auto level = first; level + 1 != end; ++level) {
            EXPECT_NE(level->reference.colorSchemeIndex, (level + 1)->reference.colorSchemeIndex)
                << level->reference.levelName << " and " << (level + 1)->reference.levelName;
        }
        if (s + 1 == kStages) {
            longInLastStage = static_cast<int>(
                std::count_if(first, end, [](const LevelData& l) { return l.par >= 12; }));
        }
    }
    EXPECT_GE(longInLastStage, 5);
}

}  // namespace
}  // namespace glissade::testing
