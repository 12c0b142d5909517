/*
 * Replays recorded attempts without a window and reports where they differ. Every file is read
 * first, then one headless run replays the readable recordings in the order given, gathering
 * problems that are printed together at the end.
 */
#include "app/ReplayCommand.h"

#include <memory>

#include <fmt/format.h>

#include "engine/core/Printable.h"

#include "app/HeadlessTestRun.h"
#include "recording/LevelRecording.h"
#include "testing/LevelPlayer.h"
#include "testing/LevelPlayerRecorded.h"

namespace glissade {

namespace {

// The longest a replay may take: the load, then per move one frame to start it and the
// longest end-of-move wait. The tester always finishes well within this; running out is a
// fault of the tester, reported rather than waited on.
std::uint64_t MostFrames(std::size_t moves) {
    const double perMove = LevelPlayer::kMostPolls * LevelPlayer::kPollSeconds + 1;
    // The sum is in seconds and becomes frames at 60 a second; a recording without moves still
    // gets (kLoadSeconds + 2) * 60 frames.
    return static_cast<std::uint64_t>(
        (LevelPlayer::kLoadSeconds + 2 + perMove * static_cast<double>(moves)) * 60.0);
}

}  // namespace

int RunReplay(const CommonOptions& common, const std::vector<std::string>& files) {
    std::vector<std::pair<std::string, LevelRecording>> recordings;
    // An unreadable file does not stop the others from being replayed, but it makes the final
    // status 1 even if they all match.
    bool unreadable = false;
    for (const std::string& file : files) {
        try {
            recordings.emplace_back(file, ReadRecordingFile(file));
        } catch (const RecordingError& e) {
            fmt::print(stderr, "glissade: {}\n", e.what());
            unreadable = true;
        }
    }
    const auto run = HeadlessTestRun::Open(common);
    if (!run)
        return 1;
    for (auto& [file, recording] : recordings) {
        const std::uint64_t most = MostFrames(recording.moves.size());
        // The recording is moved into the test below, so a copy is kept for the message about a
        // replay that runs out of frames.
        const LevelRecording kept = recording;
        if (!run->RunTest(run->Recorded().TestRecording(*run, std::move(recording)), most)) {
            run->LogProblem(LevelPlayerRecorded::ProblemText(
                kept, -1, fmt::format("The replay of {} did not finish", engine::Printable(file))));
        }
    }
    // Printed before the status is chosen, so differences show even when some file was unreadable.
    const int status = PrintProblems(run->Problems());
    return unreadable ? 1 : status;
}

Command AddReplayCommand(const CommandLine& line) {
    auto files = std::make_shared<std::vector<std::string>>();
    CLI::App* command =
        line.app.add_subcommand("replay", "Replay recordings headless, print what differs");
    command->add_option("FILE", *files, "A recording file (repeatable)")->type_name("")->required();
    command->footer(
        "Each recording is replayed in its level, move by move, straight on the blocks\n"
        "(the player's rules are not asked), and every move must end where it ended when\n"
        "it was recorded: the moved block, its rotation and count, and every bot. The\n"
        "first difference in a recording is printed, with the recorded move as JSON.\n"
        "Exits with 0 when every recording replays as recorded, 1 otherwise.");
    // Common options are read when the command runs, so line.common must outlive it; the file list
    // is shared with the lambda.
    return {command, [&common = line.common, files] { return RunReplay(common, *files); }};
}

}  // namespace glissade
