/*
 * Builds the headless engine that the level testers run in, and collects what they report. Open
 * does the setting up in order: session, assets with their recorder, catalogue, level scenes, then
 * the test scene, which it loads at once. RunTest then starts a tester's sequence and runs frames
 * until TestCompleted sets a flag or the frame limit is reached. Problems pile up across tests and
 * are printed together by PrintProblems.
 */
#include "app/HeadlessTestRun.h"

#include "app/Reports.h"
#include "play/Recording.h"

#include <fmt/format.h>

#include "content/Catalogue.h"
#include "content/ContentError.h"
#include "content/SceneRegistry.h"
#include "engine/core/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "recording/LevelRecorder.h"
#include "testing/LevelPlayerFuzz.h"
#include "testing/LevelPlayerRecorded.h"

namespace glissade {

std::unique_ptr<HeadlessTestRun> HeadlessTestRun::Open(const CommonOptions& common,
                                                       bool withReports) {
    std::unique_ptr<HeadlessTestRun> run(new HeadlessTestRun());
    run->session_ = OpenSession(common);
    run->session_->Attach(run->engine_);
    run->engine_.SetDataFolder(run->session_->DataFolder());
    try {
        GameAssets assets = LoadGameAssets(DefaultContentFolder());
        // The levels record into a recorder that writes nothing: the fuzz tester mails its
        // record on a problem when there is a sender (the harness's). Its game time can wait
        // for room in the report queue, so every report goes.
        if (withReports)
            run->reports_ = MakeReportSender(run->session_->DataFolder(), common.reports,
                                             WhenQueueFull::WaitForRoom);
        // The recorder has to be in the assets before they become shared and const in the next
        // lines, because the level scenes are registered with that shared object.
        run->recorder_ = MakeRecorder(*run->session_, false, run->reports_);
        assets.levelRecorder = run->recorder_;
        run->assets_ = std::make_shared<const GameAssets>(std::move(assets));
        run->catalogue_ = std::make_shared<const LevelManager>(
            LoadCatalogue(run->assets_->contentFolder,
                          static_cast<int>(run->assets_->colorSchemeManager->colorSchemes.size())));
        RegisterLevelScenes(run->engine_, run->assets_, *run->catalogue_);
    } catch (const ContentError& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return nullptr;
    }
    RegisterTestScene(run->engine_, run->catalogue_, run->recorder_);
    // Loaded right away and not on a later frame: Recorded() and Fuzz() look for their testers in
    // the current scene, and callers use them as soon as Open returns.
    run->engine_.LoadSceneNow(kTestSceneBuildIndex);
    return run;
}

// The tester is looked up at each call and not kept. The result is not tested for null, so the
// tester must be findable from the current scene.
LevelPlayerRecorded& HeadlessTestRun::Recorded() {
    return *engine_.CurrentScene().FindObjectOfType<LevelPlayerRecorded>();
}

LevelPlayerFuzz& HeadlessTestRun::Fuzz() {
    return *engine_.CurrentScene().FindObjectOfType<LevelPlayerFuzz>();
}

bool HeadlessTestRun::RunTest(engine::Sequence test, std::uint64_t maxFrames) {
    // Cleared before the sequence starts, since the flag may still be set from the test before and
    // would end this one at once.
    completed_ = false;
    // The testers' entity outlives every level load, so the sequence runs on it.
    Recorded().StartSequence(std::move(test));
    platform::HeadlessRunner runner(engine_);
    const bool done = runner.RunUntil([this] { return completed_; }, maxFrames);
    // Added up over all tests of the run, whether they completed or ran into the limit.
    framesRun_ += runner.FramesRun();
    return done;
}

void HeadlessTestRun::LogProblem(const std::string& problemText) {
    problems_.push_back(problemText);
}

int PrintProblems(const std::vector<std::string>& problems) {
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const std::string& text = problems[i];
        // A text that already ends its line gets no second line break: "a" and "b\n" print as a, a
        // blank line, b.
        fmt::print("{}{}{}", i > 0 ? "\n" : "", text, text.ends_with('\n') ? "" : "\n");
    }
    std::fflush(stdout);
    return problems.empty() ? 0 : 1;
}

}  // namespace glissade
