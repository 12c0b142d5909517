/*
 * Runs the test controller over a headless engine until it says it has finished, and reports what
 * it found. The run is opened first, which loads the test scene; the controller is then added to
 * that scene's player entity, given its levels, recordings and report sender, and started. From
 * there a loop drives the engine frame by frame, while problems arrive through an event and are
 * printed as they come. Problem texts go to standard output, progress and the closing summary to
 * standard error, so the problems can be piped away alone.
 */
#include "app/HarnessCommand.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "app/CommandValidators.h"
#include "app/HeadlessTestRun.h"
#include "content/ContentError.h"
#include "content/HarnessData.h"
#include "content/SceneRegistry.h"
#include "engine/core/Entity.h"
#include "platform/headless/HeadlessRunner.h"
#include "progress/IReportSender.h"
#include "testing/LevelPlayerController.h"
#include "testing/LevelPlayerFuzz.h"
#include "testing/LevelPlayerRecorded.h"

namespace glissade {

int RunHarness(const CommonOptions& common, const HarnessOptions& options) {
    std::unique_ptr<HeadlessTestRun> run = HeadlessTestRun::Open(common, true);
    if (!run)
        return 1;
    HarnessData data;
    try {
        const auto content = DefaultContentFolder();
        // Recordings come from the folder given on the command line, or else from the one inside
        // the content.
        data = LoadHarnessData(content, options.recordings.value_or(content / "recordings"),
                               run->Catalogue());
    } catch (const ContentError& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return 1;
    }

    // The entity belongs to the test scene, so this must come after Open, which loads it.
    engine::Entity* player = run->Engine().CurrentScene().Find(kLevelPlayerEntityName);
    auto& controller = player->AddComponent<LevelPlayerController>();
    // All of the controller's fields are set before Go() is called below.
    controller.LevelPlayerRecorded = engine::HandleTo(&run->Recorded());
    controller.LevelPlayerFuzz = engine::HandleTo(&run->Fuzz());
    controller.LevelManager = run->SharedCatalogue();
    controller.CanaryLevels = data.canaryLevels;
    controller.SendReportMinutes = options.reportMinutes.value_or(data.sendReportMinutes);
    controller.CompleteRecordings = data.completeRecordings;
    controller.StressTestRecordings = data.stressTestRecordings;
    controller.CanaryRecordings = data.canaryRecordings;
    controller.ReportSender = run->ReportSender();
    // 0 stands for no end. The option's own range starts at 1, so it cannot be typed by mistake.
    controller.Passes = options.passes.value_or(0);

    // The progress line rewrites itself with terminal codes, which would be rubbish in a log file,
    // so it is drawn only when standard error is a terminal.
    const bool progress = isatty(STDERR_FILENO) == 1;
    bool printedAny = false;
    // The progress line is wiped before a problem is printed, or the two would run together on a
    // terminal. The flush makes the text appear at once even when standard output is a pipe, which
    // matters for a run that may be stopped from outside. The handler holds local variables by
    // reference, which live through the loop below.
    controller.ProblemFound.Subscribe([&](const std::string& text) {
        if (progress)
            fmt::print(stderr, "\r\033[K");
        fmt::print("{}{}{}", printedAny ? "\n" : "", text, text.ends_with('\n') ? "" : "\n");
        std::fflush(stdout);
        printedAny = true;
    });

    const auto started = std::chrono::steady_clock::now();
    controller.Go();
    platform::HeadlessRunner runner(run->Engine());
    int tests = 0;
    std::uint64_t frames = 0;
    // One frame at a time, so that the end and the test count are looked at after each.
    while (!controller.Finished()) {
        runner.RunFrames(1);
        ++frames;
        const int played = controller.TestsFinished();
        // Redrawn only when the number of tests has changed: at thousands of frames a second the
        // terminal would slow the run.
        if (progress && played != tests) {
            tests = played;
            fmt::print(stderr, "\r\033[Kharness: {} tests, {} problems", tests,
                       controller.ProblemsFound());
        }
    }
    // Taken before the wait for the last report, so a slow mail server does not count against the
    // speed.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The last report is on its way: it goes before the run ends, as long as the servers
    // answer.
    if (const auto sender = run->ReportSender())
        sender->FinishSending();
    // 36000 frames are 600 s of game time; played in 2 s, that shows as 300 times real time.
    const double game = static_cast<double>(frames) * engine::Time::kHeadlessFrame;
    if (progress)
        fmt::print(stderr, "\r\033[K");
    // The speed is game time over wall time: every headless frame is 1/60 s of game time.
    fmt::print(stderr,
               "harness: {} tests, {} problems; {} frames, {:.1f} s of game time in {:.2f} s: "
               "{:.0f} times real time\n",
               controller.TestsFinished(), controller.ProblemsFound(), frames, game, wall,
               wall > 0 ? game / wall : 0.0);
    return controller.ProblemsFound() == 0 ? 0 : 1;
}

Command AddHarnessCommand(const CommandLine& line) {
    auto options = std::make_shared<HarnessOptions>();
    CLI::App* command = line.app.add_subcommand("harness", "Run the whole test programme headless");
    command->add_option("--passes", options->passes, "Passes to run, 1 to 100000 (default: no end)")
        ->type_name("N")
        ->check(WholeNumber(1, 100000));
    command
        ->add_option("--recordings", options->recordings,
                     "Folder with complete/, stress/, canary/ recordings")
        ->type_name("DIR");
    command
        ->add_option("--report-minutes", options->reportMinutes,
                     "Minutes of game time between problem reports, 1 to 1440")
        ->type_name("M")
        ->check(WholeNumber(1, 1440));
    command->footer(
        "One pass replays the complete, stress and canary recordings, then plays the\n"
        "canary levels and every level at random, as the player may and any way.\n"
        "Problems are printed on standard output as they are found, and mailed every\n"
        "--report-minutes when reports.toml names a mail server. A level without a\n"
        "complete recording is a problem too. Without --passes it runs until stopped.\n"
        "Exits with 0 when no problem was found, 1 otherwise.");
    // The options are shared with this function because the parser fills them after
    // AddHarnessCommand has returned.
    return {command, [&common = line.common, options] { return RunHarness(common, *options); }};
}

}  // namespace glissade
