// The glissade program as a new user meets it: help, mistakes, level names, a missing
// display.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/Catalogue.h"
#include "content/GameAssets.h"
#include "tests/support/RunGlissade.h"
#include "tests/support/TempFolder.h"

namespace {

using glissade::testing::Lines;
using glissade::testing::RunGlissade;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Sets (or with nothing, removes) an environment variable for one test; the program run
// inherits it.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        Set(value);
    }
    ~ScopedEnvironment() { Set(old_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    void Set(const std::optional<std::string>& value) {
        if (value)
            setenv(name_.c_str(), value->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    std::string name_;
    std::optional<std::string> old_;
};

// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto number = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {number(16), number(20)};
}

TEST(CommandLine, HelpFitsEightyColumnsInWords) {
    for (const char* command :
         {"", "play", "levels", "simulate", "screenshot", "progress", "settings", "crosscheck"}) {
        const auto help = RunGlissade(std::string(command) + " --help", false);
        EXPECT_EQ(help.status, 0) << command;
        for (const std::string& line : Lines(help.out)) {
            EXPECT_LE(line.size(), 80u) << command << ": " << line;
            // The parser's own notation for types and ranges.
            for (const char* raw : {"TEXT", "INT", "UINT", " in [", "{on,off}"})
                EXPECT_FALSE(Contains(line, raw)) << command << ": " << line;
        }
    }
    // Each command is one line in the list; the longer story is in the command's own help.
    const std::string top = RunGlissade("--help", false).out;
    EXPECT_FALSE(Contains(top, "Squares are"));
    EXPECT_TRUE(Contains(RunGlissade("simulate --help", false).out, "Squares are (column, row)"));
    EXPECT_TRUE(Contains(RunGlissade("play --help", false).out, "16 to 8192"));
    EXPECT_TRUE(Contains(RunGlissade("settings --help", false).out, "--sound on|off"));
    EXPECT_EQ(RunGlissade("--version", false).status, 0);
}

TEST(CommandLine, EveryMistakeIsAUsageErrorThatSaysWhatIsWrong) {
    glissade::testing::TempFolder data;
    const std::string png = "--out '" + (data.Path() / "shot.png").string() + "'";
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"--bogus", "unknown command or argument '--bogus'"},
        {"nope", "unknown command or argument 'nope'"},
        {"simulate", "LEVEL is required"},
        {"screenshot first-flick", "--out is required"},
        {"play --level", "--level"},
        {"play --frames 0", "whole number from 1 to 100000000, not '0'"},
        {"play --frames many", "not 'many'"},
        {"play --size 10x10", "each side 16 to 8192"},
        {"play --size 800", "WIDTHxHEIGHT"},
        {"play --size 800x9000", "each side 16 to 8192"},
        {"screenshot first-flick --size 0x0 " + png, "each side 16 to 8192"},
        {"screenshot first-flick --frames 100001 " + png, "from 1 to 100000"},
        {"screenshot home --dpi 5 " + png, "from 20 to 2000"},
        {"screenshot home --flick 1,1,1,0 " + png, "for a level, not the home screen"},
        {"screenshot home --scheme 1 " + png, "for a level, not the home screen"},
        {"screenshot first-flick --scheme -1 " + png, "whole number from 0 to 999, not '-1'"},
        {"screenshot first-flick --scheme 999 " + png, "--scheme 999: there are "},
        {"--seed -1 levels", "--seed"},
        {"--data-dir '" + data.Path().string() + "' settings --sound loud", "on or off"},
        {"screenshot first-flick --out '" + (data.Path() / "shot.jpg").string() + "'", "PNG only"},
        {"screenshot first-flick --out '" + (data.Path() / "shot").string() + "'", "PNG only"},
        // a flick's direction is one of the eight, as written, for a screenshot too
        {"screenshot first-flick --flick 1,1,0,3 " + png, "bad flick '1,1,0,3'"},
    };
    for (const Case& c : cases) {
        const auto r = RunGlissade(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments << "\n" << r.out;
        EXPECT_TRUE(Contains(r.out, c.message)) << c.arguments << "\n" << r.out;
    }
    for (const char* name : {"shot.png", "shot.jpg", "shot"})
        EXPECT_FALSE(std::filesystem::exists(data.Path() / name)) << name;
}

// A flick takes what its message says, DX and DY each -1, 0 or 1: every one of the eight
// directions, and none of their multiples.
TEST(CommandLine, AFlickIsOneOfTheEightDirections) {
    for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{
             {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}) {
        const std::string flick = "1,1," + std::to_string(dx) + "," + std::to_string(dy);
        EXPECT_EQ(RunGlissade("simulate first-flick --direct --flick " + flick).status, 0) << flick;
        const std::string twice = "1,1," + std::to_string(2 * dx) + "," + std::to_string(2 * dy);
        const auto r = RunGlissade("simulate first-flick --flick " + twice);
        EXPECT_EQ(r.status, 2) << twice << "\n" << r.out;
        EXPECT_TRUE(Contains(r.out, "bad flick '" + twice + "'")) << r.out;
        EXPECT_TRUE(Contains(r.out, "DX and DY are each -1, 0 or 1")) << r.out;
    }
}

// Two documents in one file would be one lost: the same file, however it is named, is
// refused before the catalogue is measured.
TEST(CommandLine, LevelsRefusesOneFileForTheListAndTheChart) {
    glissade::testing::TempFolder folder;
    const auto page = folder.Path() / "levels.md";
    std::filesystem::create_directory(folder.Path() / "docs");
    std::filesystem::create_directory_symlink(folder.Path(), folder.Path() / "here");
    std::ofstream(page) << "kept";
    std::filesystem::create_hard_link(page, folder.Path() / "hard.md");
    const std::string same[] = {
        page.string(),
        (folder.Path() / "docs" / ".." / "levels.md").string(),
        (folder.Path() / "here" / "levels.md").string(),
        (folder.Path() / "hard.md").string(),
    };
    for (const std::string& chart : same) {
        const auto r =
            RunGlissade("levels --markdown '" + page.string() + "' --chart '" + chart + "'");
        EXPECT_EQ(r.status, 2) << chart << "\n" << r.out;
        EXPECT_TRUE(Contains(r.out, "--markdown and --chart both name " + chart +
                                        ": the list and the chart need a file each"))
            << r.out;
        EXPECT_FALSE(Contains(r.out, "wrote")) << r.out;
    }
    // a file not there yet, named two ways
    const auto fresh = folder.Path() / "new.md";
    const auto r = RunGlissade("levels --markdown '" + fresh.string() + "' --chart '" +
                               (folder.Path() / "here" / "new.md").string() + "'");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_FALSE(std::filesystem::exists(fresh));
    std::ifstream in(page);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

// What cannot work is told before any work, in words, naming what the user gave.
TEST(CommandLine, AFolderThatCannotBeUsedIsToldPlainly) {
    glissade::testing::TempFolder folder;
    const std::string plain = (folder.Path() / "plain.txt").string();
    std::ofstream(plain) << "text";
    const std::string missing = (folder.Path() / "missing" / "shot.png").string();
    const std::string inFile = plain + "/shot.png";
    const std::string data = " --data-dir '" + (folder.Path() / "data").string() + "'";
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"screenshot first-flick --flick 1,1,1,0 --out '" + missing + "'" + data,
         "glissade: cannot write " + missing + ": the folder " +
             (folder.Path() / "missing").string() + " does not exist\n"},
        {"screenshot first-flick --out '" + inFile + "'" + data,
         "glissade: cannot write " + inFile + ": " + plain + " is not a folder\n"},
        {"--data-dir /dev/null progress", "glissade: --data-dir: /dev/null is not a folder\n"},
        {"--data-dir '" + plain + "' settings",
         "glissade: --data-dir: " + plain + " is not a folder\n"},
        {"--data-dir '" + plain + "/deeper' simulate first-flick",
         "glissade: --data-dir: " + plain + " is not a folder, so " + plain +
             "/deeper cannot be made\n"},
    };
    for (const auto& c : cases) {
        const auto r = RunGlissade(c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments << "\n" << r.out;
        EXPECT_EQ(r.out, c.message) << c.arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

// A recording that cannot be one is told so as it is read: a whole number out of range is
// no fraction, and a file of nothing but empty moves is refused unread.
TEST(CommandLine, ReplayTellsWhatIsWrongWithARecording) {
    glissade::testing::TempFolder folder;
    const auto write = [&](const std::string& name, const std::string& text) {
        const auto file = folder.Path() / name;
        std::ofstream(file) << text;
        return file.string();
    };
    std::string empties = "{\"moves\":[{}";
    while (empties.size() < (15u << 20))
        empties += ",{}";
    empties += "]}";
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {write("time.json", R"({"recordingTime":18446744073709551616})"),
         "time.json: the recording.recordingTime is out of range: it must be a whole number from "
         "-9223372036854775808 to 9223372036854775807\n"},
        {write("fraction.json", R"({"recordingTime":1.5})"),
         "fraction.json: the recording.recordingTime must be a whole number\n"},
        {write("empties.json", empties),
         "empties.json: holds more than 20000 moves, more than any recording\n"},
    };
    for (const auto& c : cases) {
        const auto r =
            RunGlissade("--data-dir '" + folder.Path().string() + "' replay '" + c.file + "'");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(r.out, "glissade: " + folder.Path().string() + "/" + c.message);
    }
}

TEST(CommandLine, LevelsListsTheCatalogueAsATable) {
    const auto r = RunGlissade("levels", false);
    ASSERT_EQ(r.status, 0);
    const auto lines = Lines(r.out);
    const glissade::GameAssets assets = glissade::LoadGameAssets(glissade::DefaultContentFolder());
    const auto catalogue = glissade::LoadCatalogue(
        assets.contentFolder, static_cast<int>(assets.colorSchemeManager->colorSchemes.size()));
    ASSERT_EQ(lines.size(), catalogue.levels.size() + 1) << r.out;

    const std::string& header = lines[0];
    const std::size_t title = header.find("title");
    const std::size_t stageEnd = header.find("stage") + 5;
    const std::size_t gadgets = header.find("gadgets");
    ASSERT_EQ(header.rfind("name", 0), 0u) << header;
    ASSERT_LT(title, stageEnd);
    ASSERT_LT(stageEnd, gadgets);
    for (std::size_t i = 0; i < catalogue.levels.size(); ++i) {
        const std::string& row = lines[i + 1];
        const auto& level = catalogue.levels[i];
        EXPECT_EQ(row.rfind(level.levelName + " ", 0), 0u) << row;
        EXPECT_EQ(row.substr(title, level.levelTitle.size()), level.levelTitle) << row;
        // Stages hold twelve levels: the thirteenth opens the second, and so on. The stage
        // ends its column, right-aligned.
        const std::string stage = std::to_string(i / 12 + 1);
        EXPECT_EQ(row.substr(stageEnd - stage.size(), stage.size()), stage) << row;
        EXPECT_EQ(row[stageEnd - stage.size() - 1], ' ') << row;
        EXPECT_EQ(row[stageEnd], ' ') << row;
    }
    EXPECT_EQ(lines[1].substr(gadgets), "-");
    EXPECT_TRUE(Contains(r.out, "wet-paint")) << r.out;
    for (const std::string& row : lines) {
        if (row.rfind("wet-paint ", 0) == 0) {
            EXPECT_EQ(row.substr(gadgets), "BlockPainter, FloorSwitch");
        }
    }
}

TEST(CommandLine, AnUnknownLevelNameSuggestsTheNearOnes) {
    glissade::testing::TempFolder folder;
    const std::string png = " --out '" + (folder.Path() / "shot.png").string() + "'";
    struct Case {
        std::string arguments;
        std::string suggestion;  // empty when nothing is near
    };
    const Case cases[] = {
        {"simulate wormhol", "did you mean 'wormhole'?"},
        {"play --level turnstyle", "did you mean 'turnstile'?"},
        {"simulate Long-Haul-2", "did you mean 'long-haul'?"},
        {"screenshot level:twin" + png, "did you mean 'twin-targets'?"},
        {"screenshot quarter" + png, "did you mean 'quarter-turn'?"},
        {"simulate xyzzy", ""},
        {"simulate levels/wormhol.toml", ""},
    };
    for (const Case& c : cases) {
        const auto r = RunGlissade(c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments << "\n" << r.out;
        EXPECT_TRUE(Contains(r.out, "no level named '") || Contains(r.out, "no level file '"))
            << r.out;
        EXPECT_TRUE(Contains(r.out, "'glissade levels'")) << r.out;
        if (c.suggestion.empty())
            EXPECT_FALSE(Contains(r.out, "did you mean")) << r.out;
        else
            EXPECT_TRUE(Contains(r.out, c.suggestion)) << c.arguments << "\n" << r.out;
        // Short enough to read: the message and its hint, no list of folders.
        EXPECT_LE(Lines(r.out).size(), 2u) << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "shot.png"));
}

TEST(CommandLine, AScreenshotTakesALevelByNameByLevelNameOrByFile) {
    glissade::testing::TempFolder folder;
    const std::string file =
        (glissade::DefaultContentFolder() / "levels" / "backstop.toml").string();
    // A menu screen by its name too, with the screen density the game is told.
    const std::string scenes[] = {"first-flick",          "level:first-flick", "'" + file + "'",
                                  "'level:" + file + "'", "home --dpi 420",    "settings"};
    int n = 0;
    for (const std::string& scene : scenes) {
        // The size's x in either case; the extension too.
        const auto out = folder.Path() / ("shot" + std::to_string(n++) + ".PNG");
        const auto r = RunGlissade("screenshot " + scene + " --size 48X32 --frames 1 --out '" +
                                   out.string() + "'");
        EXPECT_EQ(r.status, 0) << scene << "\n" << r.out;
        ASSERT_TRUE(std::filesystem::exists(out)) << scene;
        EXPECT_EQ(PngSize(out), std::make_pair(48, 32)) << scene;
    }
}

TEST(CommandLine, ScreenshotDrawsALevelInTheSchemeAsked) {
    glissade::testing::TempFolder folder;
    int n = 0;
    auto shot = [&](const std::string& level, const std::string& options) {
        const auto out = folder.Path() / ("shot" + std::to_string(n++) + ".png");
        const auto r = RunGlissade("screenshot " + level + " --size 64x48 --frames 1 " + options +
                                   " --out '" + out.string() + "'");
        EXPECT_EQ(r.status, 0) << level << " " << options << "\n" << r.out;
        std::ifstream in(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // A level of the catalogue by name, drawn in the first scheme, and a level file drawn in
    // the third: each shows the scheme asked for, its own one as without the option.
    const std::string file =
        "'" + (glissade::DefaultContentFolder() / "levels" / "backstop.toml").string() + "'";
    const struct {
        std::string level;
        int own;
        int other;
    } cases[] = {{"first-flick", 0, 1}, {file, 2, 0}};
    for (const auto& c : cases) {
        const std::string own = shot(c.level, "");
        ASSERT_FALSE(own.empty()) << c.level;
        EXPECT_EQ(shot(c.level, "--scheme " + std::to_string(c.own)), own) << c.level;
        EXPECT_NE(shot(c.level, "--scheme " + std::to_string(c.other)), own) << c.level;
    }
}

// The folder's file names.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A screenshot that cannot be written fails with the reason and leaves the target as it
// was, with no temporary file beside it: a link to a device is not written through, and a
// write cut short (the file size limit stands in for a full disk) leaves the old picture.
TEST(CommandLine, AScreenshotThatCannotBeWrittenFailsAndLeavesNothingBehind) {
    glissade::testing::TempFolder folder;
    const std::string data = " --data-dir '" + (folder.Path() / "data").string() + "'";
    const auto device = folder.Path() / "full.png";
    std::filesystem::create_symlink("/dev/full", device);
    auto r = RunGlissade("screenshot first-flick --frames 1 --size 32x32 --out '" +
                         device.string() + "'" + data);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(Contains(r.out, "/dev/full is not a regular file")) << r.out;
    EXPECT_TRUE(std::filesystem::is_symlink(device));

    const auto shot = folder.Path() / "shot.png";
    std::ofstream(shot) << "old picture";
    // Ignoring the signal makes an oversized write fail with EFBIG instead of ending the run.
    const std::string limited = "trap '' XFSZ; ulimit -f 1; " + std::string(GLISSADE_EXECUTABLE) +
                                " screenshot first-flick --frames 1 --out '" + shot.string() + "'" +
                                data + " 2>&1";
    FILE* pipe = popen(("sh -c \"" + limited + "\"").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << out;
    EXPECT_TRUE(Contains(out, "cannot write")) << out;
    EXPECT_TRUE(Contains(out, "File too large")) << out;
    std::ifstream in(shot);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old picture");

    // And a write that works replaces the picture, again with nothing left beside it.
    r = RunGlissade("screenshot first-flick --frames 1 --size 32x32 --out '" + shot.string() + "'" +
                    data);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(PngSize(shot), std::make_pair(32, 32));
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"data", "full.png", "shot.png"}));
}

TEST(CommandLine, PlayWithoutADisplaySaysHowToRun) {
    ScopedEnvironment driver("SDL_VIDEODRIVER", std::nullopt);
    ScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
    // Nothing at all, and a display that nobody answers on (SDL would quietly draw into
    // memory instead).
    for (const std::optional<std::string>& display :
         {std::optional<std::string>(), std::optional<std::string>(":65431")}) {
        ScopedEnvironment x11("DISPLAY", display);
        const auto r = RunGlissade("play --frames 1");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(Contains(r.out, "no display found")) << r.out;
        EXPECT_TRUE(Contains(r.out, "xvfb-run glissade play")) << r.out;
        EXPECT_TRUE(Contains(r.out, "glissade simulate")) << r.out;
        EXPECT_TRUE(Contains(r.out, "glissade screenshot")) << r.out;
    }
    // The commands that need no display still run.
    ScopedEnvironment x11("DISPLAY", std::nullopt);
    EXPECT_EQ(RunGlissade("simulate first-flick", false).status, 0);
    glissade::testing::TempFolder folder;
    EXPECT_EQ(RunGlissade("screenshot first-flick --size 32x32 --frames 1 --out '" +
                          (folder.Path() / "shot.png").string() + "'")
                  .status,
              0);
}

TEST(CommandLine, TheLogCountsMovesInWords) {
    EXPECT_TRUE(Contains(RunGlissade("simulate first-flick --flick 1,1,1,0").out,
                         "completed after 1 move\n"));
    EXPECT_TRUE(Contains(RunGlissade("simulate twin-targets --flick 1,1,1,0 1,3,0,1 1,4,1,0").out,
                         "completed after 3 moves\n"));
}

}  // namespace
