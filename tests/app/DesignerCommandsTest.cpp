// The level designer's commands: generate writes level files the game loads, and levels
// writes the level list and its chart.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/Catalogue.h"
#include "content/LevelFile.h"
#include "engine/io/Files.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/RunGlissade.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// Counted from the shipped assets, so the level loads in these tests follow the content when a
// colour scheme is added or removed.
int SchemeCount() {
    return static_cast<int>(ShippedAssets().colorSchemeManager->colorSchemes.size());
}

// The seed is part of each level's name, so a run with seed 5 prints lines that start with gen-5-.
// Each such line leads to a file, which must load. A second run with the same arguments then meets
// the files of the first.
TEST(GenerateCommand, WritesLevelFilesThatLoadAndPrintsALineForEach) {
    TempFolder folder;
    const std::string out = (folder.Path() / "made").string();
    const CommandResult run = RunGlissade(
        "generate --seed 5 --gadgets FloorStop --size 7x9 --blocks 2 --tries 100 --count 2 "
        "--out " +
        out);
    ASSERT_EQ(run.status, 0) << run.out;
    int written = 0;
    for (const std::string& line : Lines(run.out)) {
        // Other lines, such as the closing count of boards, name no level.
        if (!line.starts_with("gen-5-"))
            continue;
        ++written;
        // The name ends at the first space: a line that starts "gen-5-1 " gives gen-5-1, and so
        // the file gen-5-1.toml.
        const std::string name = line.substr(0, line.find(' '));
        SCOPED_TRACE(name);
        EXPECT_NE(line.find("par "), std::string::npos);
        const LevelData level =
            LoadLevelFile(std::filesystem::path(out) / (name + ".toml"), SchemeCount());
        EXPECT_EQ(level.reference.levelName, name);
        EXPECT_GT(level.par, 0);
    }
    // Without this count, a run that printed no level lines would pass the loop above unchecked.
    EXPECT_EQ(written, 2) << run.out;
    EXPECT_NE(run.out.find("100 boards in"), std::string::npos) << run.out;

    // The same run again names the same files, and leaves them as they are: one of them may
    // be a designer's work by now.
    const std::filesystem::path finished = std::filesystem::path(out) / "gen-5-1.toml";
    // The new text is no level at all, so if the second run wrote this file again the comparison
    // at the end would show it.
    engine::WriteFileAtomic(finished, "# finished by hand\n");
    const CommandResult again = RunGlissade(
        "generate --seed 5 --gadgets FloorStop --size 7x9 --blocks 2 --tries 100 --count 2 "
        "--out " +
        out);
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_NE(again.out.find("gen-5-1  left as it is"), std::string::npos) << again.out;
    EXPECT_EQ(engine::ReadFile(finished).value_or(""), "# finished by hand\n");
}

TEST(GenerateCommand, RefusesWhatNoBoardCanMeet) {
    struct Case {
        const char* arguments;
        const char* expected;
    };
    // 0 and 24 lie just outside the range 1 to 23. In the last case FloorStop is a known gadget,
    // so the message has to pick out the one name that is not.
    for (const Case& c : {
             Case{"--blocks 0", "--blocks: takes a whole number from 1 to 23, not '0'"},
             Case{"--blocks 24", "--blocks: takes a whole number from 1 to 23, not '24'"},
             Case{"--size 2x2", "a board of 2x2 cannot be made"},
             Case{"--size seven", "--size takes columns x rows"},
             Case{"--gadgets FloorStop,Laser", "unknown gadget 'Laser'"},
         }) {
        const CommandResult run = RunGlissade(std::string("generate --seed 1 ") + c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.arguments << "\n" << run.out;
    }
}

// A date alone decides the level: separate runs for the same day, one printing and one writing,
// must agree to the byte.
TEST(DailyCommand, PrintsTheDaysLevelWritesItAndChecksARunOfDays) {
    TempFolder folder;
    const CommandResult printed = RunGlissade("daily --date 2027-01-04", false);
    ASSERT_EQ(printed.status, 0) << printed.out;
    // The whole output is parsed as a level, so a stray line of other text in it could break this
    // step. No daily.toml is written here; the text comes from the run above.
    const LevelData level = ParseLevel(printed.out, "daily.toml", SchemeCount(), LevelUse::Play);
    EXPECT_EQ(level.reference.levelName, "daily-2027-01-04");
    EXPECT_GE(level.par, 4);
    EXPECT_LE(level.par, 6);

    const std::filesystem::path out = folder.Path() / "monday.toml";
    const CommandResult written = RunGlissade("daily --date 2027-01-04 --out " + out.string());
    ASSERT_EQ(written.status, 0) << written.out;
    EXPECT_NE(written.out.find("daily-2027-01-04: par "), std::string::npos) << written.out;
    EXPECT_EQ(engine::ReadFile(out).value_or(""), printed.out) << "the same bytes either way";

    // The rules only: how long a day takes is the benchmark's and scripts/daily-check's to
    // say, not a test's on a busy or instrumented build.
    const CommandResult checked =
        RunGlissade("daily --check --from 2027-12-27 --days 7 --budget 1000000");
    // Seven days from 27 December 2027 end on 2 January 2028, so the run is a full week, Monday to
    // Sunday, that crosses the end of a year.
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_EQ(checked.out.find("FAIL"), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("7 days in"), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("turned away by: no block left alone"), std::string::npos);

    // A day missing from the calendar, as 2027 is no leap year; a word; and the last day before
    // 1970.
    for (const char* date : {"2027-02-29", "yesterday", "1969-12-31"}) {
        const CommandResult bad = RunGlissade(std::string("daily --date ") + date);
        EXPECT_EQ(bad.status, 2) << date << "\n" << bad.out;
        EXPECT_NE(bad.out.find("takes a date as YYYY-MM-DD"), std::string::npos) << bad.out;
    }
}

// The expected values come from the catalogue and the level files, not from fixed text, so the
// test needs no change when levels are added.
TEST(LevelsCommand, WritesARowForEveryLevelAndAChartOfTheirPar) {
    TempFolder folder;
    const std::filesystem::path page = folder.Path() / "docs" / "levels.md";
    const std::filesystem::path chart = folder.Path() / "docs" / "levels-par.svg";
    const CommandResult run =
        RunGlissade("levels --markdown " + page.string() + " --chart " + chart.string());
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string markdown = engine::ReadFile(page).value_or("");
    const std::string svg = engine::ReadFile(chart).value_or("");
    // The link is the bare file name because the page and the chart share a folder.
    EXPECT_NE(markdown.find("](levels-par.svg)"), std::string::npos) << "links the chart";

    const LevelManager catalogue = LoadCatalogue(ShippedAssets().contentFolder, SchemeCount());
    for (std::size_t i = 0; i < catalogue.levels.size(); ++i) {
        const SceneReference& level = catalogue.levels[i];
        SCOPED_TRACE(level.levelName);
        const LevelData data = LoadLevelFile(
            ShippedAssets().contentFolder / "levels" / (level.levelName + ".toml"), SchemeCount());
        // Twelve levels make a stage: index 11 is level 12 in stage 1, index 12 is level 13 in
        // stage 2.
        const std::string row = fmt::format("| {} | {} | {} | {} |", i + 1, i / 12 + 1,
                                            level.levelName, level.levelTitle);
        const std::size_t at = markdown.find(row);
        ASSERT_NE(at, std::string::npos);
        // Cut to this one row, so that another level's size and par cannot satisfy the check
        // below. On a last row without a newline, substr stops at the end of the text.
        const std::string line = markdown.substr(at, markdown.find('\n', at) - at);
        EXPECT_NE(line.find(fmt::format("| {}x{} | {} |", data.width, data.height, data.par)),
                  std::string::npos)
            << line;
        // The text on both sides fixes the whole number: par 5 is not found in "par 15" or "par
        // 51".
        EXPECT_NE(svg.find(fmt::format(": par {}</title>", data.par)), std::string::npos);
    }
    EXPECT_TRUE(svg.starts_with("<svg ")) << svg.substr(0, 80);
    EXPECT_NE(svg.find(">par (moves)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Stage 1</text>"), std::string::npos);
}

}  // namespace
}  // namespace glissade::testing
