#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/GameAssets.h"
#include "engine/core/Engine.h"
#include "engine/sequence/Sequence.h"
#include "play/Options.h"
#include "progress/GameSession.h"
#include "progress/LevelManager.h"
#include "testing/ITestController.h"

namespace glissade {

class LevelPlayerFuzz;
class LevelPlayerRecorded;
class IReportSender;
class LevelRecorder;

// The level testers run headless, for the replay and fuzz commands: the catalogue's levels
// and the test scene registered with one engine, the test scene loaded, and the problems
// the testers report collected in order.
class HeadlessTestRun : public ITestController {
  public:
    // Loads the content and the catalogue; on a fault prints it and gives nothing. With
    // `withReports` the run mails through the report settings (the harness does).
    static std::unique_ptr<HeadlessTestRun> Open(const CommonOptions& common,
                                                 bool withReports = false);

    const LevelManager& Catalogue() const { return *catalogue_; }
    std::shared_ptr<const LevelManager> SharedCatalogue() const { return catalogue_; }
    // Empty unless opened with reports.
    std::shared_ptr<IReportSender> ReportSender() const { return reports_; }
    LevelPlayerRecorded& Recorded();
    LevelPlayerFuzz& Fuzz();
    engine::Engine& Engine() { return engine_; }

    // Runs one tester sequence to its TestCompleted, or until `maxFrames` have run; gives
    // whether it completed.
    bool RunTest(engine::Sequence test, std::uint64_t maxFrames);
    std::uint64_t FramesRun() const { return framesRun_; }

    void LogProblem(const std::string& problemText) override;
    void TestCompleted() override { completed_ = true; }
    const std::vector<std::string>& Problems() const { return problems_; }

  private:
    HeadlessTestRun() = default;

    std::shared_ptr<GameSession> session_;
    std::shared_ptr<IReportSender> reports_;
    std::shared_ptr<const GameAssets> assets_;
    std::shared_ptr<const LevelManager> catalogue_;
    std::shared_ptr<LevelRecorder> recorder_;
    engine::Engine engine_;
    std::vector<std::string> problems_;
    bool completed_ = false;
    std::uint64_t framesRun_ = 0;
};

// Prints the problems on standard output, each ending with a line break, a blank line
// between two; gives the command's exit status: 0 without problems, 1 with.
int PrintProblems(const std::vector<std::string>& problems);

}  // namespace glissade
