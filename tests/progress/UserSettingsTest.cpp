#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "progress/SaveGame.h"
#include "progress/SavedSettings.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

struct Settings : ::testing::Test {
    TempFolder folder;
    std::filesystem::path file = folder.Path() / "settings.save";
    void SetUp() override {
        SavedSettings::UseDataFolder(folder.Path());
        SaveGame::UseDataFolder(folder.Path());
    }
    void TearDown() override {
        SavedSettings::UseDataFolder(".");
        SaveGame::UseDataFolder(".");
    }
};

TEST_F(Settings, SoundIsOnUntilTurnedOffAndStaysOffNextRun) {
    EXPECT_TRUE(SavedSettings::Settings().SoundOn);
    EXPECT_FALSE(SavedSettings::Settings().ReviewRequested);
    EXPECT_FALSE(std::filesystem::exists(file));
    SavedSettings::Settings().SoundOn = false;
    SavedSettings::SaveSettings(SavedSettings::Settings());
    EXPECT_TRUE(std::filesystem::exists(file));
    SavedSettings::UseDataFolder(folder.Path());  // the next run
    EXPECT_FALSE(SavedSettings::Settings().SoundOn);
    SaveGame::Current().Reset();  // a new game keeps the settings
    SavedSettings::UseDataFolder(folder.Path());
    EXPECT_FALSE(SavedSettings::Settings().SoundOn);
}

TEST_F(Settings, ADamagedFileGivesTheDefaultsAndIsReplacedAtTheNextChange) {
    engine::WriteFileAtomic(file, "\x00\x01\x00\x00\x00\xff\xff\xff\xff");
    EXPECT_TRUE(SavedSettings::Settings().SoundOn);
    UserSettings quiet;
    quiet.SoundOn = false;
    SavedSettings::SaveSettings(quiet);
    EXPECT_EQ(SavedSettings::Decode(*engine::ReadFile(file)), quiet);
}

TEST_F(Settings, AFailedSaveLeavesTheSharedSettingsAsTheyWere) {
    SavedSettings::UseDataFolder(folder.Path() / "missing");
    UserSettings quiet;
    quiet.SoundOn = false;
    EXPECT_THROW(SavedSettings::SaveSettings(quiet), std::system_error);
    EXPECT_TRUE(SavedSettings::Settings().SoundOn);
}

}  // namespace
}  // namespace glissade::testing
