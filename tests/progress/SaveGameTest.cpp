#include <gtest/gtest.h>

#include <regex>

#include "engine/io/Files.h"
#include "progress/GameSession.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

SceneReference Named(const std::string& guid, const std::string& name) {
    SceneReference r;
    r.guid = guid;
    r.levelName = name;
    return r;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the last line must end with a line feed";
    return lines;
}

struct SaveGameTest : ::testing::Test {
    TempFolder folder;
    std::filesystem::path file = folder.Path() / "gameSave.save";
    std::unique_ptr<GameSession> session = std::make_unique<GameSession>(folder.Path());
};

TEST_F(SaveGameTest, AFirstRunIsANewGameWithAFreshUserId) {
    SaveGameFile& save = session->SaveGame();
    EXPECT_EQ(&save, &session->SaveGame());  // one instance for the run
    EXPECT_EQ(save.LevelsCompleted(), 0);
    EXPECT_FALSE(save.LevelMenuScrollPosition());
    EXPECT_TRUE(std::regex_match(
        save.userID,
        std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << save.userID;
    const auto lines = Lines(save.CSV());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("_Device, ", 0), 0u);
    EXPECT_GT(lines[0].size(), std::string("_Device, ").size());
    EXPECT_EQ(lines[1], "_AppVersion, 0.1.0");
    EXPECT_EQ(lines[2], "_User, " + save.userID);
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing is written until a save
}

TEST_F(SaveGameTest, StatisticsKeepTheFirstCompletionAndSurviveARestart) {
    SaveGameFile& save = session->SaveGame();
    const SceneReference a = Named("g-a", "A");
    const SceneReference b = Named("g-b", "B");
    save.LevelStarted(b);
    for (int visit = 0; visit < 3; ++visit) {
        save.LevelStarted(a);
        save.LevelExited(a, visit == 0 ? 40 : 6);
        // The level controller records a completion only the first time.
        if (!save.IsLevelCompleted(a))
            save.LevelCompleted(a, 14, 37);
    }
    EXPECT_EQ(save.startsForLevel.ValueOr("g-a", 0), 3);
    EXPECT_EQ(save.LevelsCompleted(), 1);
    const auto lines = Lines(save.CSV());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "'B', 1, 0, 0, 0");  // in the order first started
    EXPECT_EQ(lines[4], "'A', 3, 14, 37, 52");

    // The completion saved the file; starts and visits since ride along with the next save.
    SaveGameFile reloaded = SaveGameFile::Load(file);
    EXPECT_EQ(reloaded.userID, save.userID);
    EXPECT_TRUE(reloaded.IsLevelCompleted(a));
    EXPECT_EQ(reloaded.movesToCompleteLevel.ValueOr("g-a", 0), 14);
    EXPECT_EQ(reloaded.startsForLevel.ValueOr("g-a", 0), 1);
    save.SetLevelMenuScrollPosition(0.25f);
    EXPECT_EQ(SaveGameFile::Load(file), save);
}

TEST_F(SaveGameTest, ResetStartsANewGameOnDiskAtOnce) {
    SaveGameFile& save = session->SaveGame();
    save.LevelStarted(Named("g", "L"));
    save.LevelCompleted(Named("g", "L"), 3, 4);
    const std::string oldUser = save.userID;
    save.Reset();
    EXPECT_NE(save.userID, oldUser);
    EXPECT_EQ(Lines(save.CSV()).size(), 3u);
    const SaveGameFile onDisk = SaveGameFile::Load(file);
    EXPECT_EQ(onDisk.userID, save.userID);
    EXPECT_EQ(onDisk.LevelsCompleted(), 0);
}

TEST_F(SaveGameTest, ADamagedFileLoadsAsANewGameAndStaysUntilTheNextSave) {
    for (const std::string& damage :
         {std::string("\x00\x01\x00\x00", 4), std::string("not a save game"), std::string()}) {
        engine::WriteFileAtomic(file, damage);
        session = std::make_unique<GameSession>(folder.Path());
        SaveGameFile& save = session->SaveGame();
        EXPECT_EQ(save.LevelsCompleted(), 0);
        EXPECT_EQ(engine::ReadFile(file), damage);
        save.LevelCompleted(Named("g", "L"), 1, 1);
        EXPECT_EQ(SaveGameFile::Load(file).LevelsCompleted(), 1);
    }
}

TEST_F(SaveGameTest, AFailedSaveReachesTheCallerAndKeepsTheChangeInMemory) {
    SaveGameFile save(folder.Path() / "missing-folder" / "gameSave.save");
    EXPECT_THROW(save.LevelCompleted(Named("g", "L"), 1, 1), std::system_error);
    EXPECT_EQ(save.LevelsCompleted(), 1);
}

}  // namespace
}  // namespace glissade::testing
