#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/sequence/Sequence.h"
#include "flow/TestHarnessMarker.h"
#include "progress/SceneReference.h"
#include "recording/LevelRecording.h"
#include "testing/ITestController.h"

namespace glissade {

class IReportSender;
class LevelManager;
class LevelPlayerFuzz;
class LevelPlayerRecorded;

// Runs the automated level tests: replays every stored recording, plays every level with
// random moves, collects the problems the testers report and mails a summary of them at a
// fixed interval. Its entity survives the scene loads the testers cause as they go from
// level to level; only one tester runs at a time, and TestCompleted hands over to the next.
class LevelPlayerController : public engine::ComponentBase<LevelPlayerController>,
                              public ITestController,
                              public TestHarnessMarker {
  public:
    engine::Handle<glissade::LevelPlayerRecorded> LevelPlayerRecorded;
    engine::Handle<glissade::LevelPlayerFuzz> LevelPlayerFuzz;
    std::shared_ptr<const glissade::LevelManager> LevelManager;
    std::vector<SceneReference> CanaryLevels;
    int SendReportMinutes = 60;
    std::optional<RecordingText> BrokenRecording;
    std::vector<RecordingText> CanaryRecordings;
    std::vector<RecordingText> StressTestRecordings;
    std::vector<RecordingText> CompleteRecordings;
    // Where the problem reports go; none sends nothing.
    std::shared_ptr<IReportSender> ReportSender;
    // Passes through the programme before it stops, with a last report of what the last
    // interval found; 0 runs it without end.
    int Passes = 0;

    // Every problem as it is found (the harness command prints them).
    engine::Event<const std::string&> ProblemFound;

    void Go();
    void TestCompleted() override;
    void LogProblem(const std::string& problemText) override;

    engine::Sequence TestAll();
    engine::Sequence TestRecordings(std::vector<RecordingText> recordings);
    engine::Sequence TestAllLevelsFuzz(std::vector<SceneReference> levels, bool followRules,
                                       bool isCanaryTest);
    void CheckRecordingCounts();
    // The recordings read from the texts, in order; an unreadable text is a problem and
    // is left out.
    std::vector<LevelRecording> LoadRecordings(const std::vector<RecordingText>& recordings);
    std::vector<SceneReference> LevelsMissingFrom(
        const std::vector<LevelRecording>& recordings) const;
    engine::Sequence SendProblems();
    // The report mail's body for what has been collected since the last report.
    std::string ReportBody() const;

    // True once the last of `Passes` passes (or the broken recording) has been tested.
    bool Finished() const { return finished_; }
    const std::vector<std::string>& Problems() const { return problems; }
    int LevelsPlayed() const { return levelsPlayed; }
    // Every problem and every finished test since Go, across reports.
    int ProblemsFound() const { return problemsFound_; }
    int TestsFinished() const { return testsFinished_; }

    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    // Mails what was collected since the last report and starts a new tally.
    void SendReport();

    std::vector<std::string> problems;
    int levelsPlayed = 0;
    bool testCompleted = false;
    bool finished_ = false;
    int problemsFound_ = 0;
    int testsFinished_ = 0;
};

}  // namespace glissade
