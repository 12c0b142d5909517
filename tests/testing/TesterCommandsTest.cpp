/*
 * Runs the program's replay and fuzz commands as a user would and checks exit status and output.
 * The replay tests start from one real recording, made once by playing a shipped level. They
 * change a copy of it, write that to a temporary folder and pass the file on the command line. In
 * these tests status 0 means a clean run, 1 a problem found in the input and 2 a command line that
 * cannot be used.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/GameAssets.h"
#include "engine/io/Files.h"
#include "tests/support/RunGlissade.h"
#include "tests/support/TempFolder.h"
#include "tests/testing/RecordingSupport.h"

namespace glissade::testing {
namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A real recording of the first shipped level, solved with one flick.
const LevelRecording& FirstFlick() {
    // Made on first use and then shared by the tests, which therefore change copies only. They
    // reach for moves[0], so the flick here, from column 1 and row 1 to the right, has to solve
    // the level: without a written file the recording comes back empty.
    static const LevelRecording recording = RecordCompletedPlay(
        *engine::ReadFile(DefaultContentFolder() / "levels" / "first-flick.toml"), {{1, 1, 1, 0}});
    return recording;
}

// Returns the path in single quotes, ready to be put into a command line, so that spaces in it do
// not split the argument.
std::string Write(const TempFolder& folder, const std::string& name, const std::string& text) {
    const auto file = folder.Path() / name;
    engine::WriteFileAtomic(file, text);
    return "'" + file.string() + "'";
}

TEST(ReplayCommand, AGoodRecordingReplaysCleanly) {
    TempFolder folder;
    const std::string file = Write(folder, "good.json", RecordingToJson(FirstFlick()));
    const CommandResult r =
        RunGlissade(fmt::format("--data-dir '{}' replay {}", folder.Path().string(), file), false);
    EXPECT_EQ(r.status, 0) << r.out;
    // A clean replay prints nothing at all, so output of any kind counts as a failure here.
    EXPECT_EQ(r.out, "");
}

TEST(ReplayCommand, DifferencesAndBadFilesExitWithOne) {
    TempFolder folder;
    LevelRecording moved = FirstFlick();
    // The flick itself still plays as before; only the recorded end is now one cell off, so the
    // replay must report a difference.
    moved.moves[0].EndState.x -= 1;
    LevelRecording gone = FirstFlick();
    // The name stays 'first-flick' while the guid changes, which shows that the level is looked up
    // by its guid.
    gone.levelGuid = "retired-level";
    const std::string arguments =
        fmt::format("--data-dir '{}' replay {} {}", folder.Path().string(),
                    Write(folder, "moved.json", RecordingToJson(moved)),
                    Write(folder, "gone.json", RecordingToJson(gone)));
    // Both files go into one run, so a problem in the first must not keep the second from being
    // replayed.
    const CommandResult r = RunGlissade(arguments, false);
    EXPECT_EQ(r.status, 1);
    // A difference names the move by its index and adds the recorded move as JSON and a blank
    // line. A recording that fails before its first move has index -1 and no JSON.
    EXPECT_EQ(r.out,
              fmt::format("Problem with level 'first-flick' recorded at {} moveIndex: 0: "
                          "Block did not end at {}, {}\n{}\n\n"
                          "Problem with level 'first-flick' recorded at {} moveIndex: -1: "
                          "Failed at start. No level with guid 'retired-level' in the "
                          "catalogue\n",
                          moved.recordingTime, moved.moves[0].EndState.x, moved.moves[0].EndState.y,
                          MoveToJson(moved.moves[0]), gone.recordingTime));

    const std::string broken = Write(folder, "broken.json", "{\"moves\": [");
    const CommandResult bad =
        RunGlissade(fmt::format("--data-dir '{}' replay {}", folder.Path().string(), broken));
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(Contains(bad.out, (folder.Path() / "broken.json").string())) << bad.out;

    // With no file named the command line itself is wrong, so the status is 2 and not 1.
    const CommandResult none = RunGlissade("replay");
    EXPECT_EQ(none.status, 2) << none.out;
}

// A recording's name is the file's to choose: terminal escapes, a line break that would
// forge a problem line of its own, and characters that turn the rest of a line around are
// all shown as escapes, in the one problem the replay finds.
TEST(ReplayCommand, AHostileLevelNameIsShownPrintablyInItsProblem) {
    TempFolder folder;
    LevelRecording hostile = FirstFlick();
    hostile.levelName =
        "\x1b]0;owned\x07\x1b[2J\nProblem with level 'forged' recorded at 0 moveIndex: 0: "
        "fake\r\t\u009b31m\u202egpj.exe\u2066\u200f";
    // A replay without a difference prints nothing, so one is needed to get the name into the
    // output.
    hostile.moves[0].EndState.x -= 1;
    const CommandResult r =
        RunGlissade(fmt::format("--data-dir '{}' replay {}", folder.Path().string(),
                                Write(folder, "hostile.json", RecordingToJson(hostile))),
                    false);
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;  // the problem, and the move as JSON
    EXPECT_EQ(lines[0],
              fmt::format("Problem with level '\\x1B]0;owned\\x07\\x1B[2J\\nProblem with level "
                          "'forged' recorded at 0 moveIndex: 0: fake\\r\\t\\u{{009B}}31m"
                          "\\u{{202E}}gpj.exe\\u{{2066}}\\u{{200F}}' recorded at {} moveIndex: 0: "
                          "Block did not end at {}, {}",
                          hostile.recordingTime, hostile.moves[0].EndState.x,
                          hostile.moves[0].EndState.y));
    // The line feed is left out of this list because the output's own lines end with it; the count
    // of two lines covers that case.
    for (const char* raw : {"\x1b", "\x07", "\r", "\t", "\u009b", "\u202e", "\u2066", "\u200f"})
        EXPECT_EQ(r.out.find(raw), std::string::npos) << r.out;
}

// Only the eight directions a block is flicked in replay; any other is refused as the file
// is read, naming the move, instead of a turn that never ends.
TEST(ReplayCommand, AMoveWithNoDirectionIsRefusedNamingIt) {
    TempFolder folder;
    const struct {
        MoveDirection direction;
        std::string says;
    } cases[] = {
        {{1000000, 0}, R"(moves[0].MoveDirection {"x":1000000,"y":0} is no direction)"},
        {{1, 99}, R"(moves[0].MoveDirection {"x":1,"y":99} is no direction)"},
        {{0, 0}, R"(moves[0].MoveDirection {"x":0,"y":0} is no direction)"},
    };
    for (const auto& c : cases) {
        LevelRecording bad = FirstFlick();
        bad.moves[0].MoveDirection = c.direction;
        // The writer puts out any direction it is given, so the refusal has to come from the
        // reader. Each case overwrites the same file.
        const std::string file = Write(folder, "bad.json", RecordingToJson(bad));
        const CommandResult r =
            RunGlissade(fmt::format("--data-dir '{}' replay {}", folder.Path().string(), file));
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(Contains(r.out, c.says)) << r.out;
        EXPECT_TRUE(Contains(r.out, "x and y are each -1, 0 or 1, and not both 0")) << r.out;
        // This would be the sign of a move that was played and never came to rest, rather than
        // refused on reading.
        EXPECT_FALSE(Contains(r.out, "busy after timeout")) << r.out;
    }
}

TEST(FuzzCommand, AShippedLevelPlaysCleanlyAndTheSameSeedPlaysTheSame) {
    TempFolder folder;
    const std::string arguments =
        fmt::format("--data-dir '{}' fuzz --level wormhole --level countdown --moves 30 --seed 11",
                    folder.Path().string());
    // Picks the one line that sums up the run, so that the comparison does not hang on the rest of
    // the output. If it is missing, the whole output is returned and appears in the failure.
    auto summary = [](const std::string& out) {
        for (const std::string& line : Lines(out)) {
            if (Contains(line, "fuzz played"))
                return line;
        }
        return std::string("no summary in:\n") + out;
    };
    const CommandResult first = RunGlissade(arguments);
    EXPECT_EQ(first.status, 0) << first.out;
    const CommandResult again = RunGlissade(arguments);
    EXPECT_EQ(summary(first.out), summary(again.out));
    EXPECT_TRUE(Contains(summary(first.out), "2 levels")) << first.out;
    // The seed is unchanged, so a different summary can come only from the added option.
    const CommandResult other = RunGlissade(arguments + " --all-directions");
    EXPECT_EQ(other.status, 0) << other.out;
    EXPECT_NE(summary(first.out), summary(other.out));

    // One letter is missing from the name, near enough for the right one to be suggested.
    const CommandResult unknown = RunGlissade("fuzz --level wormhol --seed 1");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(Contains(unknown.out, "did you mean 'wormhole'")) << unknown.out;
    // A count of 0 is turned down as a bad command line, status 2, while an unknown level name
    // gives 1.
    EXPECT_EQ(RunGlissade("fuzz --moves 0").status, 2);
}

}  // namespace
}  // namespace glissade::testing
