/*
 * Checks how preferences are written, decoded and loaded, both directly and through a GameSession.
 * A missing file silently gives the defaults, while an unreadable one gives the defaults with one
 * warning and stays as it was. Decode is also called on literal text, where a key left out must
 * stay distinguishable from one set to false.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "progress/GameSession.h"
#include "progress/PlayerPreferences.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// Collects log lines of Warning level or above for as long as it lives. The callback holds this
// object's address, so an instance must stay where it was built.
struct Warnings {
    Warnings()
        : capture([this](engine::log::Level level, std::string_view line) {
              if (level >= engine::log::Level::Warning)
                  lines.emplace_back(line);
          }) {}
    // Must be declared before the capture: members are built in order and destroyed in reverse, so
    // the list exists whenever the callback can run.
    std::vector<std::string> lines;
    engine::log::Capture capture;
};

TEST(PlayerPreferences, WrittenChoicesReadBackAndNoFileIsTheDefaultsWithoutAWord) {
    TempFolder folder;
    const auto file = folder.Path() / PreferencesFile::kFileName;
    Warnings warnings;
    EXPECT_EQ(PreferencesFile::Load(file), PlayerPreferences{});
    EXPECT_TRUE(PlayerPreferences{}.shareStatistics) << "the game has always sent them";
    EXPECT_TRUE(warnings.lines.empty());

    for (const PlayerPreferences& p :
         {PlayerPreferences{false, "Night"}, PlayerPreferences{true, ""},
          PlayerPreferences{false, "A \"quoted\" name"}}) {
        PreferencesFile::Write(file, p);
        EXPECT_EQ(PreferencesFile::Load(file), p);
    }
    // A session reads them once and keeps what it saves.
    GameSession session(folder.Path());
    // The loop's last write had sharing off, and that is what the new session finds.
    EXPECT_FALSE(session.Preferences().shareStatistics);
    session.SavePreferences({true, "Sand"});
    // A second session on the same folder has to read the file, which proves the choice was saved
    // and not only held in memory.
    EXPECT_EQ(GameSession(folder.Path()).Preferences(), (PlayerPreferences{true, "Sand"}));
    EXPECT_TRUE(warnings.lines.empty());
}

TEST(PlayerPreferences, ADamagedFileGivesTheDefaultsWithAWarningAndIsLeftAlone) {
    const char* const damaged[] = {
        "share_statistics = \n",        // no value
        "share_statistics = \"no\"\n",  // not true or false
        "colour_scheme = 3\n",          // not a name
        "\xff\xfe garbage",             // not text
        "[share_statistics]\n",         // a table
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        TempFolder folder;
        const auto file = folder.Path() / PreferencesFile::kFileName;
        // Binary mode keeps line ends as given, so the byte comparison after loading holds on each
        // platform.
        std::ofstream(file, std::ios::binary) << text;
        Warnings warnings;
        EXPECT_EQ(PreferencesFile::Load(file), PlayerPreferences{});
        // Stops here unless there is exactly one warning, since the next check indexes the list.
        ASSERT_EQ(warnings.lines.size(), 1u);
        EXPECT_NE(warnings.lines[0].find(file.string()), std::string::npos) << warnings.lines[0];
        EXPECT_EQ(engine::ReadFile(file), std::string(text));
    }
    // A folder in its place is no file to read either.
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / PreferencesFile::kFileName);
    Warnings warnings;
    EXPECT_EQ(PreferencesFile::Load(folder.Path() / PreferencesFile::kFileName),
              PlayerPreferences{});
    EXPECT_EQ(warnings.lines.size(), 1u);
}

// Vibration is the player's only once chosen: left out, the system's wish for less motion
// decides, and a file of an older build (no such key) reads as that.
TEST(PlayerPreferences, VibrationIsKeptOnlyOnceChosenAndOtherwiseFollowsTheSystem) {
    TempFolder folder;
    const auto file = folder.Path() / PreferencesFile::kFileName;
    // Covers the three states: not chosen, on and off.
    for (const std::optional<bool> chosen :
         {std::optional<bool>(), std::optional<bool>(true), std::optional<bool>(false)}) {
        PlayerPreferences p{true, "Night"};
        p.vibration = chosen;
        PreferencesFile::Write(file, p);
        const PlayerPreferences read = PreferencesFile::Load(file);
        EXPECT_EQ(read, p);
        EXPECT_EQ(engine::ReadFile(file)->find("vibration =") != std::string::npos,
                  chosen.has_value())
            << "only a choice made is written";
    }
    const PlayerPreferences unset = PreferencesFile::Decode("share_statistics = true\n");
    EXPECT_FALSE(unset.vibration.has_value());
    // The argument is the system's wish for less motion. With no choice made the answer is its
    // opposite: false gives on, true gives off.
    EXPECT_TRUE(unset.VibrationOn(false));
    EXPECT_FALSE(unset.VibrationOn(true));
    const PlayerPreferences on = PreferencesFile::Decode("vibration = true\n");
    EXPECT_TRUE(on.VibrationOn(true)) << "the player's choice stands over the system's wish";
    EXPECT_FALSE(PreferencesFile::Decode("vibration = false\n").VibrationOn(false));
    Warnings warnings;
    std::ofstream(file, std::ios::binary) << "vibration = \"yes\"\n";
    // A value of the wrong type is damage, not an unset choice, so it costs a warning as well as
    // giving the defaults.
    EXPECT_EQ(PreferencesFile::Load(file), PlayerPreferences{});
    EXPECT_EQ(warnings.lines.size(), 1u);
}

TEST(PlayerPreferences, AChoiceOfANewerBuildIsPassedOverAndTheKnownOnesRead) {
    // Unknown keys and whole unknown tables are skipped, unlike a known key of the wrong type. The
    // scheme stays empty because the text does not name one.
    EXPECT_EQ(PreferencesFile::Decode("share_statistics = false\nlanguage = \"fr\"\n"
                                      "[later]\nx = 1\n"),
              (PlayerPreferences{false, ""}));
}

}  // namespace
}  // namespace glissade::testing
