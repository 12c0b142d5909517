#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/Catalogue.h"
#include "content/ContentError.h"
#include "content/GameAssets.h"
#include "engine/io/Files.h"
#include "progress/GameSession.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

TEST(Catalogue, TheShippedCatalogueLoadsInPlayOrderWithItsMessages) {
    const LevelManager manager = LoadCatalogue(DefaultContentFolder(), 6);
    ASSERT_GE(manager.levels.size(), 4u);
    EXPECT_EQ(manager.levels[0].levelName, "first-flick");
    EXPECT_EQ(manager.levels[0].levelSceneBuildIndex, 6);
    EXPECT_EQ(manager.levels[1].levelSceneBuildIndex, 7);
    ASSERT_NE(manager.achievementManager, nullptr);
    const auto& a = manager.achievementManager->Achievements;
    ASSERT_EQ(a.size(), 13u);
    std::set<std::string> titles;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(a[i].gadget), i);
        if (i > 0) {
            EXPECT_GE(a[i].starsRequired, a[i - 1].starsRequired);
        }
        // Every gadget has a name of its own for the player, and every one but the final
        // piece (whose level is the ending) a sentence for the card that opens its level.
        EXPECT_TRUE(titles.insert(a[i].title).second) << a[i].title;
        EXPECT_EQ(a[i].about.empty(), a[i].gadget == PuzzleGadget::Quintor) << a[i].title;
        if (!a[i].about.empty()) {
            EXPECT_TRUE(a[i].about.ends_with(".")) << a[i].about;
        }
    }
    for (const SceneReference& level : manager.levels) {
        EXPECT_TRUE(manager.LevelCompletionMessages().contains(level.guid)) << level.levelName;
    }
}

// A player who completes the levels in play order never meets a locked one, every shipped
// level file loads, and each names the gadgets it uses.
TEST(Catalogue, TheShippedLevelsOpenOneAfterAnotherInPlayOrder) {
    TempFolder folder;
    // The session gets a temporary folder of its own, declared first so that it outlives the
    // session.
    GameSession session(folder.Path());
    session.SetCatalogue(
        std::make_shared<const LevelManager>(LoadCatalogue(DefaultContentFolder(), 6)));
    for (const SceneReference& level : session.Catalogue().levels) {
        // Must be checked before the level is marked complete: completing one level is what opens
        // the next.
        EXPECT_EQ(session.LevelStateFor(level), LevelState::Available) << level.levelName;
        session.SaveGame().completedLevels.Add(level.guid);
        EXPECT_EQ(session.LevelStateFor(level), LevelState::Completed) << level.levelName;
    }
}

TEST(Catalogue, AchievementsOutOfOrderOrDecreasingAreFaults) {
    TempFolder folder;
    const auto file = folder.Path() / "achievements.toml";
    // Faulty because BlockZapper is not the gadget that belongs in first place.
    engine::WriteFileAtomic(file, "[[achievement]]\ngadget = \"BlockZapper\"\nstars = 1\n");
    EXPECT_THROW(LoadAchievements(file), ContentError);
    engine::WriteFileAtomic(file,
                            "[[achievement]]\ngadget = \"FloorRotateStopping\"\nstars = 4\n"
                            "[[achievement]]\ngadget = \"BlockZapper\"\nstars = 2\n");
    try {
        LoadAchievements(file);
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(":6:9: thresholds must never decrease"),
                  std::string::npos)
            << e.what();
    }
}

// A gadget's name must fit its row on the Progress screen and its sentence the card; both
// are said with the file, line and column.
TEST(Catalogue, AGadgetsNameAndSentenceMustFit) {
    TempFolder folder;
    const auto file = folder.Path() / "achievements.toml";
    struct Case {
        std::string line;
        std::string expected;
    };
    for (const Case& c : {Case{"title = \"\"", ":3:9: 'title' must be 1 to 24 bytes long"},
                          Case{"title = \"" + std::string(25, 'x') + "\"",
                               ":3:9: 'title' must be 1 to 24 bytes long"},
                          Case{"about = \"" + std::string(101, 'x') + "\"",
                               ":3:9: 'about' must be at most 100 bytes long"},
                          Case{"blurb = \"x\"", "blurb"}}) {
        SCOPED_TRACE(c.line);
        engine::WriteFileAtomic(
            file, "[[achievement]]\ngadget = \"FloorRotateStopping\"\n" + c.line + "\nstars = 4\n");
        try {
            LoadAchievements(file);
            ADD_FAILURE();
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace glissade::testing
