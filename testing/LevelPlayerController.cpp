/*
 * Runs the level tests as coroutines: TestAll goes through the recordings and the random play
 * while SendProblems reports at intervals. For each test a tester is started as a sequence of its
 * own, and the driver waits until that tester calls TestCompleted, which sets `testCompleted`; the
 * driver clears the flag before it goes on, so two tests do not overlap. Problems arrive through
 * LogProblem and stay in `problems` until SendReport empties it together with `levelsPlayed`.
 */
#include "testing/LevelPlayerController.h"

#include <fmt/format.h>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/io/Device.h"
#include "progress/IReportSender.h"
#include "progress/LevelManager.h"
#include "testing/LevelPlayerFuzz.h"
#include "testing/LevelPlayerRecorded.h"

namespace glissade {

void LevelPlayerController::RemapReferences(engine::ReferenceRemap& remap) {
    remap(LevelPlayerRecorded);
    remap(LevelPlayerFuzz);
}

// Surviving scene loads comes first, because the testers load levels while both sequences run. The
// count check precedes TestAll, so levels without a complete recording are in the first report.
void LevelPlayerController::Go() {
    GetEntity().SetSurvivesSceneLoad(true);
    engine::log::Info("LevelPlayer Go");
    engine::log::Info("{} CanaryRecordings available", CanaryRecordings.size());
    engine::log::Info("{} StressTestRecordings available", StressTestRecordings.size());
    engine::log::Info("{} CompleteRecordings available", CompleteRecordings.size());
    CheckRecordingCounts();
    StartSequence(TestAll());
    StartSequence(SendProblems());
}

// Called by a tester at its end, and by TestRecordings itself for an unreadable text, which
// therefore counts as played.
void LevelPlayerController::TestCompleted() {
    testCompleted = true;
    ++levelsPlayed;
    ++testsFinished_;
}

// `problems` is emptied by each report, so the total is kept apart: after two problems, a report
// and one more, `problems` holds 1 and `problemsFound_` is 3.
void LevelPlayerController::LogProblem(const std::string& problemText) {
    problems.push_back(problemText);
    ++problemsFound_;
    engine::log::Warning("{}", problemText);
    ProblemFound.Raise(problemText);
}

std::vector<LevelRecording> LevelPlayerController::LoadRecordings(
    const std::vector<RecordingText>& recordings) {
    std::vector<LevelRecording> read;
    for (const RecordingText& text : recordings) {
        try {
            read.push_back(RecordingFromJson(text.text, text.name));
        } catch (const RecordingError& e) {
            LogProblem(fmt::format("Unreadable recording {}", e.what()));
        }
    }
    return read;
}

// Levels are matched by guid alone. Without a LevelManager there is no catalogue to compare, and
// the result is empty, just as when nothing is missing.
std::vector<SceneReference> LevelPlayerController::LevelsMissingFrom(
    const std::vector<LevelRecording>& recordings) const {
    std::vector<SceneReference> missing;
    if (!LevelManager)
        return missing;
    for (const SceneReference& level : LevelManager->levels) {
        const bool found =
            std::any_of(recordings.begin(), recordings.end(),
                        [&](const LevelRecording& r) { return r.levelGuid == level.guid; });
        if (!found)
            missing.push_back(level);
    }
    return missing;
}

void LevelPlayerController::CheckRecordingCounts() {
    std::vector<LevelRecording> complete = LoadRecordings(CompleteRecordings);
    // Unfinished recordings are dropped first, so a level that has only those is reported as well.
    std::erase_if(complete, [](const LevelRecording& r) { return !r.levelComplete; });
    for (const SceneReference& level : LevelsMissingFrom(complete))
        LogProblem(fmt::format("No complete recording of level {} {}",
                               engine::Printable(level.levelName), engine::Printable(level.guid)));
}

engine::Sequence LevelPlayerController::TestAll() {
    // A broken recording replaces the whole programme: it is tested once, and its report is left
    // to SendProblems, which keeps running in this case.
    if (BrokenRecording) {
        std::vector<RecordingText> only;
        only.push_back(*BrokenRecording);
        co_await TestRecordings(std::move(only));
        finished_ = true;
        co_return;
    }
    std::vector<SceneReference> all;
    if (LevelManager)
        all = LevelManager->levels;
    for (int pass = 0; Passes <= 0 || pass < Passes; ++pass) {
        co_await TestRecordings(CompleteRecordings);
        co_await TestRecordings(StressTestRecordings);
        co_await TestRecordings(CanaryRecordings);
        co_await TestAllLevelsFuzz(CanaryLevels, true, true);
        co_await TestAllLevelsFuzz(all, true, false);
        co_await TestAllLevelsFuzz(all, false, false);
    }
    // A finite run reports what it found since the last report before it ends; the
    // periodic reports end with it.
    if (levelsPlayed > 0 || !problems.empty())
        SendReport();
    // Set after the last report, so once Finished() is true `problems` and `levelsPlayed` are
    // already empty; ProblemsFound and TestsFinished keep the totals.
    finished_ = true;
}

engine::Sequence LevelPlayerController::TestRecordings(std::vector<RecordingText> recordings) {
    for (const RecordingText& text : recordings) {
        engine::log::Info("Loading file {}", engine::Printable(text.name));
        LevelRecording recording;
        try {
            recording = RecordingFromJson(text.text, text.name);
        } catch (const RecordingError& e) {
            // A damaged file is one problem; the programme goes on with the next.
            LogProblem(fmt::format("Unreadable recording {}", e.what()));
            TestCompleted();
            // No wait follows for this text, so the flag is cleared here; left true, it would end
            // the wait for the next recording while its tester was still running.
            testCompleted = false;
            continue;
        }
        engine::log::Info("Playing level {}", engine::Printable(recording.levelName));
        auto* tester = LevelPlayerRecorded.Get();
        if (!tester) {
            LogProblem("No recorded replay tester in the test scene");
            co_return;
        }
        StartSequence(tester->TestRecording(*this, std::move(recording)));
        co_await engine::Until([this] { return testCompleted; });
        testCompleted = false;
    }
}

engine::Sequence LevelPlayerController::TestAllLevelsFuzz(std::vector<SceneReference> levels,
                                                          bool followRules, bool isCanaryTest) {
    for (const SceneReference& level : levels) {
        engine::log::Info("Testing level {} - {} rules: {}", engine::Printable(level.levelName),
                          level.levelSceneBuildIndex, followRules ? "True" : "False");
        auto* tester = LevelPlayerFuzz.Get();
        if (!tester) {
            LogProblem("No random-play tester in the test scene");
            co_return;
        }
        StartSequence(tester->TestLevel(*this, level, followRules, isCanaryTest));
        co_await engine::Until([this] { return testCompleted; });
        testCompleted = false;
    }
}

// The second figure is the number of problems, including those of CheckRecordingCounts. Three
// tests with problems "a" and "b" give "Levels Played: 3", "Levels Failed: 2", then "a", an empty
// line and "b".
std::string LevelPlayerController::ReportBody() const {
    std::string body =
        fmt::format("Levels Played: {}\nLevels Failed: {}\n", levelsPlayed, problems.size());
    for (std::size_t i = 0; i < problems.size(); ++i) {
        if (i > 0)
            body += "\n\n";
        body += problems[i];
    }
    return body;
}

void LevelPlayerController::SendReport() {
    if (ReportSender)
        ReportSender->SendEmail("Level Player problems - " + engine::DeviceModel(), ReportBody());
    levelsPlayed = 0;
    problems.clear();
}

engine::Sequence LevelPlayerController::SendProblems() {
    // Minutes become seconds, 60 giving 3600. The value is read once, so a later change of
    // SendReportMinutes does not reach a running sequence.
    const double interval = SendReportMinutes * 60.0;
    while (true) {
        co_await engine::Seconds(interval);
        // A run of so many passes sent its last report as it finished.
        if (finished_ && !BrokenRecording)
            co_return;
        SendReport();
    }
}

}  // namespace glissade
