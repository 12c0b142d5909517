/*
 * Runs the replay and fuzz commands through RunGlissade and judges them by exit status and printed
 * text. Recordings come from one real play of a shipped level, are altered where a test needs a
 * difference, and reach the command as quoted paths in a temporary folder. The statuses keep
 * outcomes apart: 0 for a clean run, 1 for problems found or input that cannot be used, 2 for a
 * faulty command line.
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
    // The static local is filled on the first call, so the level is played once however many tests
    // ask for it. Callers that change a recording must take a copy, as the differences test does.
    static const LevelRecording recording = RecordCompletedPlay(
        *engine::ReadFile(DefaultContentFolder() / "levels" / "first-flick.toml"), {{1, 1, 1, 0}});
    return recording;
}

// Gives back the path in single quotes, ready to be placed in a command line, so that a folder
// name with spaces stays one argument. A path that itself holds a single quote would break this.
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
    EXPECT_EQ(r.out, "");
}

TEST(ReplayCommand, DifferencesAndBadFilesExitWithOne) {
    TempFolder folder;
    LevelRecording moved = FirstFlick();
    // One square less than where the block really stops, so the replayed move ends elsewhere than
    // the recording says.
    moved.moves[0].EndState.x -= 1;
    LevelRecording gone = FirstFlick();
    gone.levelGuid = "retired-level";
    const std::string arguments =
        fmt::format("--data-dir '{}' replay {} {}", folder.Path().string(),
                    Write(folder, "moved.json", RecordingToJson(moved)),
                    Write(folder, "gone.json", RecordingToJson(gone)));
    const CommandResult r = RunGlissade(arguments, false);
    EXPECT_EQ(r.status, 1);
    // Both files go to a single command, so this also shows that a problem in the first does not
    // keep the second from being checked. Index 0 is the move that differed; -1 marks a failure
    // before the first move. The second recording still carries a known level name, so the lookup
    // must go by guid.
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

    const CommandResult none = RunGlissade("replay");
    EXPECT_EQ(none.status, 2) << none.out;
}

TEST(FuzzCommand, AShippedLevelPlaysCleanlyAndTheSameSeedPlaysTheSame) {
    TempFolder folder;
    const std::string arguments =
        fmt::format("--data-dir '{}' fuzz --level wormhole --level countdown --moves 30 --seed 11",
                    folder.Path().string());
    // Only the summary line is compared between runs, so other output may differ. Without such a
    // line the whole output is returned, which puts it in the failure message.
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
    // The seed is unchanged, so a different summary must come from the wider choice of directions.
    const CommandResult other = RunGlissade(arguments + " --all-directions");
    EXPECT_EQ(other.status, 0) << other.out;
    EXPECT_NE(summary(first.out), summary(other.out));

    // A misspelt level is well-formed input that names nothing, hence status 1 and a suggestion;
    // zero moves is refused as a usage error with status 2.
    const CommandResult unknown = RunGlissade("fuzz --level wormhol --seed 1");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(Contains(unknown.out, "did you mean 'wormhole'")) << unknown.out;
    EXPECT_EQ(RunGlissade("fuzz --moves 0").status, 2);
}

}  // namespace
}  // namespace glissade::testing
