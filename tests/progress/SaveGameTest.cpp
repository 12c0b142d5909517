#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <regex>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/io/Files.h"
#include "engine/serialization/Nrbf.h"
#include "progress/GameSession.h"
#include "progress/SaveGameFileFormat.h"
#include "progress/SavedSettings.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// The two fields have separate uses: statistics are stored under the guid, while the CSV text
// shows the level name.
SceneReference Named(const std::string& guid, const std::string& name) {
    SceneReference r;
    r.guid = guid;
    r.levelName = name;
    return r;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only text ended by a line feed becomes a line: "a\nb\n" gives two and an empty text gives
    // none. After the loop `start` is just past the last line feed, which must be the end of the
    // text.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the last line must end with a line feed";
    return lines;
}

// Members are initialized in the order declared, so the folder has to come first: the file path
// and the session are both built from it.
struct SaveGameTest : ::testing::Test {
    TempFolder folder;
    std::filesystem::path file = folder.Path() / "gameSave.save";
    std::unique_ptr<GameSession> session = std::make_unique<GameSession>(folder.Path());

    // The lines the log takes while `action` runs.
    std::vector<std::string> Logged(const std::function<void()>& action) {
        std::vector<std::string> lines;
        {
            // The capture ends with the inner block, before `lines` is returned, so its callback
            // cannot run on a vector that is gone.
            const engine::log::Capture capture(
                [&](engine::log::Level, std::string_view line) { lines.emplace_back(line); });
            action();
        }
        return lines;
    }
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
    // A new game has just the three header lines; each started level adds one more.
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
        // Visits 1 and 2 find the level completed and skip LevelCompleted, so the file written
        // during visit 0 is the one reloaded below, from when A had been started once.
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
    // The fields are starts, moves, seconds to complete and total seconds. The total is 40 + 6 + 6
    // = 52 over the three visits.
    EXPECT_EQ(lines[4], "'A', 3, 14, 37, 52");

    // The completion saved the file; starts and visits since ride along with the next save.
    SaveGameFile reloaded = SaveGameFile::Load(file);
    EXPECT_EQ(reloaded.userID, save.userID);
    EXPECT_TRUE(reloaded.IsLevelCompleted(a));
    EXPECT_EQ(reloaded.movesToCompleteLevel.ValueOr("g-a", 0), 14);
    EXPECT_EQ(reloaded.startsForLevel.ValueOr("g-a", 0), 1);
    // Setting the position writes the whole save, so the starts and totals that were only in
    // memory are now on disk too. The value lies within 0 to 1, otherwise loading would drop it.
    save.SetLevelMenuScrollPosition(0.25f);
    EXPECT_EQ(SaveGameFile::Load(file), save);
}

TEST_F(SaveGameTest, ResetStartsANewGameOnDiskAtOnce) {
    SaveGameFile& save = session->SaveGame();
    save.LevelStarted(Named("g", "L"));
    save.LevelCompleted(Named("g", "L"), 3, 4);
    // This must be a copy, because `save` is a reference to the instance that Reset changes in
    // place.
    const std::string oldUser = save.userID;
    save.Reset();
    EXPECT_NE(save.userID, oldUser);
    EXPECT_EQ(Lines(save.CSV()).size(), 3u);
    const SaveGameFile onDisk = SaveGameFile::Load(file);
    EXPECT_EQ(onDisk.userID, save.userID);
    EXPECT_EQ(onDisk.LevelsCompleted(), 0);
}

TEST_F(SaveGameTest, ADamagedFileIsKeptAsideOnceAndTheWarningSaysWhere) {
    SaveGameFile played(file);
    played.LevelCompleted(Named("g-old", "Old"), 5, 6);
    const std::string whole = *engine::ReadFile(file);
    for (const std::string& damage :
         {whole.substr(0, whole.size() / 2), std::string("\x00\x01\x00\x00", 4),
          std::string("not a save game"), std::string()}) {
        SCOPED_TRACE(engine::Printable(damage.substr(0, 16)));
        for (const auto& old : FilesStartingWith(folder.Path(), "gameSave.save.damaged-"))
            std::filesystem::remove(old);
        engine::WriteFileAtomic(file, damage);
        session = std::make_unique<GameSession>(folder.Path());
        const auto lines = Logged([&] { EXPECT_EQ(session->SaveGame().LevelsCompleted(), 0); });
        const auto aside = FilesStartingWith(folder.Path(), "gameSave.save.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(engine::ReadFile(aside[0]), damage);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(file.string() + " is unreadable"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("kept as " + aside[0].string() + "; starting a new game"),
                  std::string::npos)
            << lines[0];

        SaveGameFile& save = session->SaveGame();
        EXPECT_TRUE(Logged([&] { save.LevelCompleted(Named("g", "L"), 1, 1); }).empty());
        EXPECT_EQ(SaveGameFile::Load(file).LevelsCompleted(), 1);
        EXPECT_EQ(engine::ReadFile(aside[0]), damage);  // the next save leaves the copy be
    }
    // Damaged after it was read, by something else: set aside before the save replaces it.
    engine::WriteFileAtomic(file, "scribbled over");
    const auto lines =
        Logged([&] { session->SaveGame().LevelCompleted(Named("g-2", "L2"), 1, 1); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the game in play is saved in its place"), std::string::npos)
        << lines[0];
    EXPECT_EQ(FilesStartingWith(folder.Path(), "gameSave.save.damaged-").size(), 2u);
    EXPECT_EQ(SaveGameFile::Load(file).LevelsCompleted(), 2);
}

// Whatever stands in the save's place, the game starts: a new game and one line saying what
// is wrong with which file. A file too large to be a save is kept aside; anything else that
// is no file stays where it is, and a save is refused rather than put in its place.
TEST_F(SaveGameTest, SomethingOtherThanASaveInItsPlaceIsADamagedFile) {
    const std::filesystem::path fifo = folder.Path() / "fifo";
    MakeFifo(fifo);
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* says;
        bool setAside;
    };
    // The huge files come first: if they were read whole, the test stops there rather than
    // go on to /dev/zero, which would then be read until memory runs out.
    const std::vector<Case> cases = {
        {"a 1 GiB file", [&] { MakeSparseFile(file, std::uintmax_t{1} << 30); },
         "is larger than the 8388608 bytes allowed", true},
        {"a byte over the limit",
         [&] { MakeSparseFile(file, engine::nrbf::ReadLimits{}.maxBytes + 1); },
         "is larger than the 8388608 bytes allowed", true},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); },
         "is a character device", false},
        {"a directory", [&] { std::filesystem::create_directory(file); },
         "is a directory, not a regular file", false},
        {"a FIFO", [&] { std::filesystem::create_symlink(fifo, file); },
         "is a FIFO, not a regular file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        for (const auto& old : FilesStartingWith(folder.Path(), "gameSave.save.damaged-"))
            std::filesystem::remove(old);
        c.make();
        const auto type = std::filesystem::symlink_status(file).type();
        const auto size =
            std::filesystem::is_regular_file(file) ? std::filesystem::file_size(file) : 0;
        session = std::make_unique<GameSession>(folder.Path());
        const std::uintmax_t before = BytesReadByThisProcess();
        const auto lines = WithoutBlockingOn(fifo, [&] {
            return Logged([&] { EXPECT_EQ(session->SaveGame().LevelsCompleted(), 0); });
        });
        ASSERT_LT(BytesReadByThisProcess() - before, std::uintmax_t{9} << 20);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(file.string() + " " + c.says), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("starting a new game"), std::string::npos) << lines[0];
        const auto aside = FilesStartingWith(folder.Path(), "gameSave.save.damaged-");
        ASSERT_EQ(aside.size(), c.setAside ? 1u : 0u);
        if (c.setAside) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
            EXPECT_EQ(std::filesystem::file_size(aside[0]), size);
            EXPECT_NE(lines[0].find("kept as " + aside[0].string()), std::string::npos);
        } else {
            EXPECT_EQ(std::filesystem::symlink_status(file).type(), type);
            EXPECT_THROW(session->SaveGame().LevelCompleted(Named("g", "L"), 1, 1),
                         engine::FileWriteRefused);
            EXPECT_EQ(std::filesystem::symlink_status(file).type(), type);
        }
        EXPECT_EQ(session->SaveGame().userID.size(), 36u);
    }
}

TEST_F(SaveGameTest, AScrollPositionTheGridCannotShowIsDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float stored;
        bool kept;
    };
    // Both ends of the range 0 to 1 count as valid, and values just outside either end do not. NaN
    // and the infinities are refused as well.
    for (const Case& c : std::vector<Case>{{0.0f, true},
                                           {1.0f, true},
                                           {0.375f, true},
                                           {nan, false},
                                           {inf, false},
                                           {-inf, false},
                                           {-1e38f, false},
                                           {1e38f, false},
                                           {-0.001f, false},
                                           {1.001f, false}}) {
        SCOPED_TRACE(c.stored);
        SaveGameFile stored(file);
        stored.completedLevels.Add("g");
        // The field is set directly and then saved, so the file really holds the unsuitable value
        // and the check is made on loading.
        stored.levelMenuScrollPosition = c.stored;
        stored.Save();
        session = std::make_unique<GameSession>(folder.Path());
        // This first call loads the file and logs; the next one returns the same instance without
        // loading.
        const auto lines = Logged([&] { session->SaveGame(); });
        const SaveGameFile& loaded = session->SaveGame();
        EXPECT_EQ(loaded.userID, stored.userID);  // the rest of the save is kept
        EXPECT_EQ(loaded.LevelsCompleted(), 1);
        if (c.kept) {
            EXPECT_EQ(loaded.LevelMenuScrollPosition(), c.stored);
            EXPECT_TRUE(lines.empty());
        } else {
            EXPECT_FALSE(loaded.LevelMenuScrollPosition());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("scroll position"), std::string::npos) << lines[0];
        }
    }
}

TEST_F(SaveGameTest, NamesFromADamagedSaveReachTheLogPrintably) {
    // Another program's class, under a name made to rewrite the terminal.
    const std::string hostile = "Save\x1b[2J\x1b]0;owned\x07\r\nGame\xc3";
    auto root = std::make_shared<engine::nrbf::ClassObject>(hostile, hostile + kGameLibraryName);
    root->Add("userID", engine::nrbf::MemberType::String(), std::string("x"));
    engine::WriteFileAtomic(file, engine::nrbf::Write(engine::nrbf::Value(std::move(root))));
    const auto lines = Logged([&] { EXPECT_EQ(session->SaveGame().LevelsCompleted(), 0); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(engine::Printable(lines[0]), lines[0]);
    EXPECT_NE(lines[0].find("Save\\x1B[2J\\x1B]0;owned\\x07\\r\\nGame\\xC3"), std::string::npos)
        << lines[0];
}

// Two runs on one data folder (two windows, a command beside the game): each read the file
// before the other saved, and neither may lose what the other did.
TEST_F(SaveGameTest, TwoRunsOnOneFolderKeepEachOthersWork) {
    const SceneReference old = Named("g-old", "Old");
    const SceneReference a = Named("g-a", "A");
    const SceneReference b = Named("g-b", "B");
    const SceneReference both = Named("g-both", "Both");
    {
        SaveGameFile first(file);
        first.LevelStarted(old);
        first.LevelStarted(old);
        first.LevelExited(old, 30);
        first.LevelCompleted(old, 4, 12);
    }
    GameSession one(folder.Path());
    GameSession two(folder.Path());
    SaveGameFile& x = one.SaveGame();
    SaveGameFile& y = two.SaveGame();
    const std::string player = x.userID;
    ASSERT_EQ(y.userID, player);

    x.LevelStarted(old);
    x.LevelExited(old, 5);
    x.LevelStarted(a);
    x.LevelCompleted(a, 3, 10);
    y.LevelStarted(old);
    y.LevelStarted(b);
    y.LevelExited(b, 20);
    y.LevelCompleted(b, 7, 20);
    EXPECT_TRUE(y.IsLevelCompleted(a));  // the save brought the other run's work in
    // Both complete one level; the first saved is the first completion.
    x.LevelStarted(both);
    x.LevelCompleted(both, 5, 50);
    y.LevelStarted(both);
    y.LevelCompleted(both, 9, 90);
    x.SetLevelMenuScrollPosition(0.5f);
    x.Save();  // nothing new: nothing counted twice

    const SaveGameFile stored = SaveGameFile::Load(file);
    EXPECT_EQ(stored.userID, player);
    EXPECT_EQ(stored.completedLevels.Items(),
              (std::vector<std::string>{"g-old", "g-a", "g-b", "g-both"}));
    EXPECT_EQ(stored.startsForLevel.ValueOr("g-old", 0), 4);  // 2 before, 1 in each run
    EXPECT_EQ(stored.totalSecondsOnLevel.ValueOr("g-old", 0), 35);
    EXPECT_EQ(stored.startsForLevel.ValueOr("g-both", 0), 2);
    EXPECT_EQ(stored.movesToCompleteLevel.ValueOr("g-old", 0), 4);
    EXPECT_EQ(stored.movesToCompleteLevel.ValueOr("g-a", 0), 3);
    EXPECT_EQ(stored.movesToCompleteLevel.ValueOr("g-b", 0), 7);
    EXPECT_EQ(stored.secondsToCompleteLevel.ValueOr("g-b", 0), 20);
    EXPECT_EQ(stored.movesToCompleteLevel.ValueOr("g-both", 0), 5);
    EXPECT_EQ(stored.secondsToCompleteLevel.ValueOr("g-both", 0), 50);
    EXPECT_EQ(stored.levelNames.ValueOr("g-b", ""), "B");
    EXPECT_EQ(stored.LevelMenuScrollPosition(), 0.5f);
    EXPECT_EQ(x, stored);  // the last to save holds it all

    // A reset in one run is the player's new game: the other's old progress does not come
    // back with its next save, but what it does from then on is kept.
    y.Reset();
    const std::string newPlayer = y.userID;
    const SceneReference c = Named("g-c", "C");
    x.LevelStarted(c);
    x.LevelCompleted(c, 2, 8);
    const SaveGameFile afterReset = SaveGameFile::Load(file);
    EXPECT_EQ(afterReset.userID, newPlayer);
    EXPECT_EQ(afterReset.completedLevels.Items(), std::vector<std::string>{"g-c"});
    EXPECT_EQ(afterReset.startsForLevel.ValueOr("g-old", 0), 0);
    EXPECT_EQ(afterReset.startsForLevel.ValueOr("g-c", 0), 1);
    EXPECT_EQ(afterReset.LevelMenuScrollPosition(), std::nullopt);
}

// Two first runs that both save end up as one player with both runs' work.
TEST_F(SaveGameTest, TwoFirstRunsOnOneFolderBecomeOnePlayer) {
    GameSession one(folder.Path());
    GameSession two(folder.Path());
    one.SaveGame().LevelStarted(Named("g-a", "A"));
    two.SaveGame().LevelStarted(Named("g-b", "B"));
    one.SaveGame().LevelCompleted(Named("g-a", "A"), 1, 1);
    two.SaveGame().LevelCompleted(Named("g-b", "B"), 2, 2);
    const SaveGameFile stored = SaveGameFile::Load(file);
    EXPECT_EQ(stored.userID, one.SaveGame().userID);
    EXPECT_EQ(two.SaveGame().userID, one.SaveGame().userID);
    EXPECT_EQ(stored.LevelsCompleted(), 2);
}

// A player who keeps the save elsewhere (a synced folder) and links it in: the saves go to
// that file, and the links stay.
TEST_F(SaveGameTest, SavesGoThroughALinkAndKeepIt) {
    const std::filesystem::path elsewhere = folder.Path() / "synced";
    std::filesystem::create_directories(elsewhere);
    SaveGameFile earlier(elsewhere / "game");
    earlier.LevelCompleted(Named("g-old", "Old"), 1, 1);
    std::filesystem::create_symlink(elsewhere / "game", file);
    std::filesystem::create_symlink(elsewhere / "settings", folder.Path() / "settings.save");

    session->SaveGame().LevelCompleted(Named("g-new", "New"), 2, 2);
    UserSettings quiet;
    quiet.SoundOn = false;
    session->SaveSettings(quiet);
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "settings.save"));
    EXPECT_EQ(SaveGameFile::Load(elsewhere / "game").LevelsCompleted(), 2);
    EXPECT_EQ(SavedSettings::Load(elsewhere / "settings"), quiet);
}

TEST_F(SaveGameTest, AFailedSaveReachesTheCallerAndKeepsTheChangeInMemory) {
    SaveGameFile save(folder.Path() / "missing-folder" / "gameSave.save");
    EXPECT_THROW(save.LevelCompleted(Named("g", "L"), 1, 1), std::system_error);
    // The completion is recorded before the file is written, so the failed write does not take it
    // back.
    EXPECT_EQ(save.LevelsCompleted(), 1);
}

}  // namespace
}  // namespace glissade::testing
