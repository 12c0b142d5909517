// The progress and settings commands on a real data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "progress/SaveGameFile.h"
#include "tests/support/RunGlissade.h"
#include "tests/support/TempFolder.h"

namespace {

using glissade::testing::Lines;
using glissade::testing::RunGlissade;

// Drops the exit status, so a test that must know whether the command succeeded calls RunGlissade
// itself.
std::string Output(const std::string& arguments) {
    return RunGlissade(arguments, false).out;
}

TEST(ProgressCommand, PrintsTheExportAndResetsToANewUser) {
    glissade::testing::TempFolder data;
    const std::string dir = "--data-dir '" + data.Path().string() + "' ";

    const auto first = RunGlissade(dir + "progress", false);
    ASSERT_EQ(first.status, 0);
    const auto lines = Lines(first.out);
    // ASSERT rather than EXPECT: the lines are indexed below, and a shorter output would be read
    // out of range.
    ASSERT_EQ(lines.size(), 3u) << first.out;
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(lines[0].rfind("_Device, ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("_AppVersion, ", 0), 0u);
    ASSERT_EQ(lines[2].rfind("_User, ", 0), 0u);
    // Pins the ID to exactly 36 characters, with nothing trailing on the line.
    EXPECT_EQ(lines[2].size(), std::string("_User, ").size() + 36);

    // Nothing was saved, so each run is a new game until something is written.
    const auto reset = RunGlissade(dir + "progress --reset", false);
    ASSERT_EQ(reset.status, 0);
    // A differing ID alone proves little, since an unsaved game gets a new one on each run; the
    // file check and the second run below show that the reset was stored.
    EXPECT_NE(Lines(reset.out).at(2), lines[2]);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "gameSave.save"));
    // The reset game was written and is read back by the next run.
    EXPECT_EQ(Lines(Output(dir + "progress")).at(2), Lines(reset.out).at(2));
}

TEST(ProgressCommand, TheSoundSettingPersistsAndSurvivesAReset) {
    glissade::testing::TempFolder data;
    const std::string dir = "--data-dir '" + data.Path().string() + "' ";
    EXPECT_EQ(Output(dir + "settings"), "sound on\n");
    EXPECT_EQ(Output(dir + "settings --sound off"), "sound off\n");
    // Resetting must replace the game without touching the sound choice, so the setting is moved
    // off its default first; otherwise a lost setting would look the same as a kept one.
    EXPECT_EQ(RunGlissade(dir + "progress --reset", false).status, 0);
    EXPECT_EQ(Output(dir + "settings"), "sound off\n");
    // A refused value must not overwrite the stored one: falling back to the default would print
    // "sound on" in the next check.
    EXPECT_NE(RunGlissade(dir + "settings --sound loud", false).status, 0);
    EXPECT_EQ(Output(dir + "settings"), "sound off\n");
}

TEST(ProgressCommand, TheLevelRowsHaveAHeaderTheExportDoesNot) {
    glissade::testing::TempFolder data;
    // The save is written in this process under the file name the command reads, so the output
    // below also shows that these calls reached the disk without a separate save step.
    glissade::SaveGameFile save(data.Path() / "gameSave.save");
    glissade::SceneReference level;
    level.guid = "0b8e7f1c-7d47-4c39-9a3c-2d5c4a0f6e11";
    level.levelName = "first-flick";
    save.LevelStarted(level);
    save.LevelStarted(level);
    save.LevelExited(level, 40);
    // The row comes out as 2 starts, 3 moves, 12 seconds to complete and 40 played: completing
    // does not add its 12 to the 40.
    save.LevelCompleted(level, 3, 12);

    const auto r = RunGlissade("--data-dir '" + data.Path().string() + "' progress", false);
    ASSERT_EQ(r.status, 0);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;
    EXPECT_EQ(lines[2], "_User, " + save.userID);
    EXPECT_EQ(lines[3], "level, starts, moves to complete, seconds to complete, seconds played");
    EXPECT_EQ(lines[4], "'first-flick', 2, 3, 12, 40");
    // What the log server receives stays as it was.
    EXPECT_EQ(Lines(save.CSV()).size(), 4u);
    // The same row sits at index 3 here and at 4 in the command's output, which has the header
    // before it.
    EXPECT_EQ(Lines(save.CSV())[3], lines[4]);
}

// Input case is ignored, but the answer is printed in lower case, both at once and when a later
// run reads it back.
TEST(ProgressCommand, TheSoundSettingTakesOnAndOffInAnyCase) {
    glissade::testing::TempFolder data;
    const std::string dir = "--data-dir '" + data.Path().string() + "' ";
    EXPECT_EQ(Output(dir + "settings --sound OFF"), "sound off\n");
    EXPECT_EQ(Output(dir + "settings"), "sound off\n");
    EXPECT_EQ(Output(dir + "settings --sound On"), "sound on\n");
    EXPECT_EQ(Output(dir + "settings"), "sound on\n");
}

// A folder where a file should be, as a copying tool may leave: the commands carry on with
// a new game and the default settings, say which file is wrong, and leave it alone.
TEST(ProgressCommand, AFolderInPlaceOfAFileIsADamagedFile) {
    glissade::testing::TempFolder data;
    const std::string dir = "--data-dir '" + data.Path().string() + "' ";
    std::filesystem::create_directory(data.Path() / "gameSave.save");
    std::filesystem::create_directory(data.Path() / "settings.save");
    struct Case {
        const char* command;
        const char* file;
        const char* prints;
    };
    for (const Case& c : {Case{"progress", "gameSave.save", "_User, "},
                          Case{"settings", "settings.save", "sound on"}}) {
        SCOPED_TRACE(c.command);
        const auto result = RunGlissade(dir + c.command);
        EXPECT_EQ(result.status, 0) << result.out;
        EXPECT_NE(result.out.find(c.prints), std::string::npos) << result.out;
        const std::string says = (data.Path() / c.file).string() + " is a directory";
        std::size_t mentions = 0;
        // Each matching line adds one, so the damaged file must be reported on exactly one line.
        for (const std::string& line : Lines(result.out))
            mentions += line.find(says) != std::string::npos;
        EXPECT_EQ(mentions, 1u) << result.out;
        // This is the wording of libstdc++'s own stream error, which must not reach the player.
        EXPECT_EQ(result.out.find("basic_filebuf"), std::string::npos) << result.out;
        EXPECT_TRUE(std::filesystem::is_directory(data.Path() / c.file));
    }
}

TEST(ProgressCommand, AnUnwritableDataFolderIsAClearFailure) {
    glissade::testing::TempFolder data;
    const std::filesystem::path blocked = data.Path() / "blocked";
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // command starts.
    std::ofstream(blocked) << "a file where the folder should be";
    const auto result = RunGlissade("--data-dir '" + blocked.string() + "' settings --sound off");
    EXPECT_NE(result.status, 0);
}

// Two games on one data folder at once, each completing a level of its own: the save game
// keeps both completions, whichever saved last.
TEST(ProgressCommand, TwoRunsAtOnceOnOneFolderKeepBothCompletions) {
    glissade::testing::TempFolder data;
    const std::string dir = "--data-dir '" + data.Path().string() + "' ";
    const auto solve = [&](const std::string& level, const std::string& flicks) {
        // Each level writes its own picture, leaving the save game as the file the two runs share.
        const std::string command = dir + "screenshot level:" + level + " " + flicks +
                                    " --frames 60 --size 64x64 --out '" +
                                    (data.Path() / (level + ".png")).string() + "'";
        // The async policy forces a separate thread; a deferred call would run only at get(), one
        // game after the other. The command is captured by copy because the local string is gone
        // once solve returns.
        return std::async(std::launch::async, [command] { return RunGlissade(command); });
    };
    // Whether the two saves overlap depends on timing, so several rounds give a lost completion
    // more chances to show.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Without this the starts would add up, and the second round would show 2 where the checks
        // expect 1.
        std::filesystem::remove(data.Path() / "gameSave.save");
        auto first = solve("first-flick", "--flick 1,1,1,0");
        auto second = solve("long-haul", "--flick 1,1,0,1 --flick 1,7,1,0");
        // Both runs must have ended before the progress is read.
        const auto a = first.get();
        const auto b = second.get();
        ASSERT_EQ(a.status, 0) << a.out;
        ASSERT_EQ(b.status, 0) << b.out;
        const std::string progress = Output(dir + "progress");
        // One start and one move for the single flick, two moves for the other level's two; the
        // match stops before the seconds, which may vary.
        EXPECT_NE(progress.find("'first-flick', 1, 1,"), std::string::npos) << progress;
        EXPECT_NE(progress.find("'long-haul', 1, 2,"), std::string::npos) << progress;
    }
}

}  // namespace
