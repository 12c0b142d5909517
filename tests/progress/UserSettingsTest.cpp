/*
 * Checks that settings survive from one run to the next, and that an unusable settings file gives
 * the defaults without being lost. A GameSession on a temporary folder plays one run, and another
 * on the same folder plays the next. The file is read on the first call to Settings(), not on
 * construction, so a test can plant a file after the session exists and capture the log line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "progress/GameSession.h"
#include "progress/SavedSettings.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

struct Settings : ::testing::Test {
    TempFolder folder;
    std::filesystem::path file = folder.Path() / "settings.save";
    std::unique_ptr<GameSession> session = std::make_unique<GameSession>(folder.Path());
};

TEST_F(Settings, SoundIsOnUntilTurnedOffAndStaysOffNextRun) {
    EXPECT_TRUE(session->Settings().SoundOn);
    EXPECT_FALSE(session->Settings().ReviewRequested);
    EXPECT_FALSE(std::filesystem::exists(file));
    session->Settings().SoundOn = false;
    session->SaveSettings(session->Settings());
    EXPECT_TRUE(std::filesystem::exists(file));
    session = std::make_unique<GameSession>(folder.Path());  // the next run
    EXPECT_FALSE(session->Settings().SoundOn);
    session->SaveGame().Reset();  // a new game keeps the settings
    session = std::make_unique<GameSession>(folder.Path());
    EXPECT_FALSE(session->Settings().SoundOn);
}

TEST_F(Settings, ADamagedFileIsKeptAsideTheDefaultsUsedAndTheNextChangeSaved) {
    UserSettings quiet;
    quiet.SoundOn = false;
    const std::string whole = SavedSettings::Encode(quiet);
    const std::string damage = whole.substr(0, whole.size() / 2);  // a save cut short
    engine::WriteFileAtomic(file, damage);
    std::vector<std::string> lines;
    {
        // The capture lives only in this block, so the list holds what the first read logs and
        // nothing from the saves below.
        const engine::log::Capture capture(
            [&](engine::log::Level, std::string_view line) { lines.emplace_back(line); });
        EXPECT_TRUE(session->Settings().SoundOn);
    }
    const auto aside = FilesStartingWith(folder.Path(), "settings.save.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(engine::ReadFile(aside[0]), damage);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("is unreadable"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("kept as " + aside[0].string()), std::string::npos) << lines[0];
    // The bad file has been moved away, so this save finds the path free and leaves the kept copy
    // alone.
    session->SaveSettings(quiet);
    EXPECT_EQ(SavedSettings::Decode(*engine::ReadFile(file)), quiet);
    EXPECT_EQ(engine::ReadFile(aside[0]), damage);

    // Damaged by someone else after it was read: kept aside before the write replaces it.
    engine::WriteFileAtomic(file, "damaged again");
    session->SaveSettings(UserSettings{});
    // The second copy needs a name of its own, or it would overwrite the first.
    EXPECT_EQ(FilesStartingWith(folder.Path(), "settings.save.damaged-").size(), 2u);
    EXPECT_EQ(SavedSettings::Load(file), UserSettings{});
}

TEST_F(Settings, SomethingOtherThanAFileInItsPlaceGivesTheDefaultsAndOneLine) {
    // The FIFO has its own path and the case only links to it, so removing the settings path drops
    // the link and not the FIFO.
    const std::filesystem::path fifo = folder.Path() / "fifo";
    MakeFifo(fifo);
    UserSettings quiet;
    quiet.SoundOn = false;
    const std::string saved = SavedSettings::Encode(quiet);
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* says;
        bool setAside;  // a regular file is kept aside; anything else stays where it is
    };
    const std::vector<Case> cases = {
        {"a directory", [&] { std::filesystem::create_directory(file); }, "is a directory", false},
        {"a FIFO", [&] { std::filesystem::create_symlink(fifo, file); }, "is a FIFO", false},
        {"a settings file with 8 MiB of padding",
         [&] {
             // The temporary stream is closed at the end of this statement, so the settings are
             // written before the resize. The file then grows to 8388609 bytes, one over the
             // limit.
             std::ofstream(file, std::ios::binary) << saved;
             std::filesystem::resize_file(file, (8u << 20) + 1);
         },
         "is larger than the 8388608 bytes allowed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        for (const auto& old : FilesStartingWith(folder.Path(), "settings.save.damaged-"))
            std::filesystem::remove(old);
        c.make();
        // A session keeps the settings it has read, so each case needs a new one.
        session = std::make_unique<GameSession>(folder.Path());
        std::vector<std::string> lines;
        // Opening a FIFO to read normally waits for a writer, so a reader that did not check the
        // file type first could hang the test.
        const bool soundOn = WithoutBlockingOn(fifo, [&] {
            const engine::log::Capture capture(
                [&](engine::log::Level, std::string_view line) { lines.emplace_back(line); });
            return session->Settings().SoundOn;
        });
        EXPECT_TRUE(soundOn);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(file.string() + " " + c.says), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("using the default settings"), std::string::npos) << lines[0];
        const auto aside = FilesStartingWith(folder.Path(), "settings.save.damaged-");
        // symlink_status looks at the link itself; a plain exists on the path would follow it to
        // the FIFO.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(file)), !c.setAside);
        ASSERT_EQ(aside.size(), c.setAside ? 1u : 0u);
        if (c.setAside) {
            EXPECT_EQ(std::filesystem::file_size(aside[0]), (8u << 20) + 1);
            EXPECT_NE(lines[0].find("kept as " + aside[0].string()), std::string::npos);
        }
        // And a change is refused rather than put in its place.
        if (!c.setAside) {
            EXPECT_THROW(session->SaveSettings(quiet), engine::FileWriteRefused);
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file)));
        }
    }
}

TEST_F(Settings, AFailedSaveLeavesTheSessionsSettingsAsTheyWere) {
    session = std::make_unique<GameSession>(folder.Path() / "missing");
    // A separate object is used because editing Settings() in place would change the session's
    // copy before the save was tried. The folder does not exist, so the write throws, and the
    // session may take over new settings only after a write has succeeded.
    UserSettings quiet;
    quiet.SoundOn = false;
    EXPECT_THROW(session->SaveSettings(quiet), std::system_error);
    EXPECT_TRUE(session->Settings().SoundOn);
}

// Two players in one process: each session has its own files and its own random numbers.
TEST(GameSessions, SideBySideShareNothing) {
    TempFolder a;
    TempFolder b;
    GameSession first(a.Path(), 7);
    GameSession second(b.Path(), 7);
    SceneReference level;
    level.guid = std::string("level-guid");
    level.levelName = std::string("L");
    first.SaveGame().LevelCompleted(level, 3, 4);
    UserSettings quiet;
    quiet.SoundOn = false;
    first.SaveSettings(quiet);
    EXPECT_EQ(second.SaveGame().LevelsCompleted(), 0);
    EXPECT_TRUE(second.Settings().SoundOn);
    // The ids differ although both seeds are 7, so an id cannot come from the seed alone.
    EXPECT_NE(first.SaveGame().userID, second.SaveGame().userID);
    EXPECT_FALSE(std::filesystem::exists(b.Path() / "gameSave.save"));
    // A third session on the first folder finds the level, so LevelCompleted had already written
    // the save.
    EXPECT_EQ(GameSession(a.Path()).SaveGame().LevelsCompleted(), 1);

    // The same seed gives the same sequence, whatever the other session draws.
    const std::size_t one = first.Random().Index(1000);
    // Five extra draws would move a shared generator on; the second session's first draw must
    // still equal the first's.
    for (int i = 0; i < 5; ++i)
        first.Random().Index(1000);
    EXPECT_EQ(second.Random().Index(1000), one);
}

}  // namespace
}  // namespace glissade::testing
