/*
 * Runs the level player controller over a one-level rig and checks the tests it counts, the
 * problems it logs and the mails it sends. Controlled wires the controller to the rig's recorded
 * and fuzz testers and to an Outbox; a test then fills in recordings or levels, calls Go, runs
 * frames until the controller has finished and reads the mails. Some tests skip Go and call the
 * controller's steps directly. The last two start the built program's harness command on a
 * temporary folder and judge it by exit status and standard output.
 */
#include <gtest/gtest.h>

#include "engine/io/Device.h"
#include "engine/io/Files.h"
#include "progress/IReportSender.h"
#include "recording/LevelRecorder.h"
#include "testing/LevelPlayerController.h"
#include "tests/support/RunGlissade.h"
#include "tests/support/TempFolder.h"
#include "tests/testing/TesterRig.h"

namespace glissade::testing {
namespace {

// The mails the controller hands over, as they were handed.
struct Outbox : IReportSender {
    // Subject and body of each mail, in the order sent.
    std::vector<std::pair<std::string, std::string>> mails;
    void SendEmail(const std::string& subject, const std::string& body) override {
        mails.emplace_back(subject, body);
    }
    // Does nothing, so a report sent this way would not show up in the mails the tests count.
    void SendToServer(const std::string&) override {}
};

// A flick right from (1, 1) crosses three free squares and ends against the wall at x = 5, on the
// target.
constexpr std::string_view kLevel =
    "#######\n"
    "#a...x#\n"
    "#######\n";

// The rig's level with a controller on the testers' entity, reporting every minute.
struct Controlled {
    // The rig must be built first, since its scene holds the entity looked up here. Both rig and
    // outbox are ready when the body runs, because members are initialised before it.
    Controlled()
        : rig(LevelText(kLevel, "a = { block = \"draggable\" }\nx = { pad = \"target\" }")) {
        engine::Entity* player = rig.Engine().CurrentScene().Find(kLevelPlayerEntityName);
        controller = &player->AddComponent<LevelPlayerController>();
        controller->LevelPlayerRecorded = engine::HandleTo(&rig.Recorded());
        controller->LevelPlayerFuzz = engine::HandleTo(&rig.Fuzz());
        controller->LevelManager = rig.catalogue;
        controller->SendReportMinutes = 1;
        controller->ReportSender = outbox;
        // A limited number of passes lets the run finish, which RunUntilFinished waits for.
        controller->Passes = 1;
    }
    // A recording of the level: solved in one flick, or the flick doctored to miss.
    RecordingText Solution(bool complete = true, int endX = 5) const {
        // The recording time is left unset, which is why the expected problem text says "recorded
        // at 0". The default end x = 5 is where the block really stops; 4 or 3 makes the replay
        // report a wrong end.
        LevelRecording r;
        r.levelName = rig.Level().levelName;
        r.levelGuid = rig.Level().guid;
        r.levelComplete = complete;
        LevelMove m;
        m.StartState = RecordedBlockState::At(1, 1, 0);
        m.MoveDirection = {1, 0};
        m.EndState = RecordedBlockState::At(endX, 1, 0);
        m.BlockCount = 1;
        m.MoveComplete = true;
        r.moves.push_back(m);
        return {"solution.json", RecordingToJson(r)};
    }
    // The limit turns a run that does not finish into a false result instead of a hang.
    bool RunUntilFinished() {
        return rig.Engine().RunUntil([&] { return controller->Finished(); }, 200000);
    }
    // Sixty frames make a second; the extra frame carries the run past the boundary, so 120
    // seconds are 7201 frames and a report due at that moment is included.
    void RunSeconds(double seconds) { rig.Engine().RunFrames(static_cast<int>(seconds * 60) + 1); }

    TesterRig rig;
    std::shared_ptr<Outbox> outbox = std::make_shared<Outbox>();
    LevelPlayerController* controller = nullptr;
};

TEST(LevelPlayerController, APassReplaysPlaysAndReportsWhatItFoundAsItEnds) {
    Controlled c;
    c.controller->SendReportMinutes = 10;  // well after the pass
    c.controller->CompleteRecordings = {c.Solution()};
    c.controller->StressTestRecordings = {c.Solution(false, 4)};  // doctored: ends short
    // The text breaks off after the key, so it cannot be parsed; the problem has to name the file
    // instead.
    c.controller->CanaryRecordings = {{"broken.json", "{\"moves\":"}};
    c.controller->CanaryLevels = {c.rig.Level()};
    std::vector<std::string> found;
    c.controller->ProblemFound.Subscribe([&](const std::string& text) { found.push_back(text); });
    c.controller->Go();
    ASSERT_TRUE(c.RunUntilFinished());
    // Complete, stress and canary recordings, then fuzz: canary, rules, any way.
    EXPECT_EQ(c.controller->TestsFinished(), 6);
    // Two of the six tests fail: the doctored stress recording and the broken canary. The good
    // solution and the three fuzz tests add nothing.
    ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0].rfind("Problem with level 'test-level' recorded at 0 moveIndex: 0: ", 0), 0u)
        << found[0];
    EXPECT_NE(found[1].find("broken.json"), std::string::npos) << found[1];

    // The run's last report goes as it finishes, long before the interval is up.
    ASSERT_EQ(c.outbox->mails.size(), 1u);
    EXPECT_EQ(c.outbox->mails[0].first, "Level Player problems - " + engine::DeviceModel());
    EXPECT_EQ(c.outbox->mails[0].second,
              "Levels Played: 6\nLevels Failed: 2\n" + found[0] + "\n\n" + found[1]);
    EXPECT_TRUE(c.controller->Problems().empty());  // a report starts a new tally
    EXPECT_EQ(c.controller->LevelsPlayed(), 0);
    // Nothing follows it: the run is over.
    c.RunSeconds(10 * 60);
    // The ten minutes just run are a full report interval, so a periodic report would have arrived
    // by now.
    EXPECT_EQ(c.outbox->mails.size(), 1u);
}

// The periodic reports and the last one share the tests out between them: none is
// counted twice, none left out.
TEST(LevelPlayerController, AFiniteRunsReportsTogetherHoldEveryTestOnce) {
    Controlled c;
    c.controller->Passes = 3;
    c.controller->CompleteRecordings = {c.Solution()};
    c.controller->CanaryLevels = {c.rig.Level()};
    c.controller->SendReportMinutes = 1;
    c.controller->Go();
    ASSERT_TRUE(c.RunUntilFinished());
    // With a single mail the sum below would say nothing about how reports divide the tests.
    ASSERT_GE(c.outbox->mails.size(), 2u) << "the pass should outlast a report interval";
    int played = 0;
    for (const auto& [subject, body] : c.outbox->mails) {
        int n = 0;
        ASSERT_EQ(std::sscanf(body.c_str(), "Levels Played: %d", &n), 1) << body;
        played += n;
    }
    // TestsFinished counts over the whole run, while the count in a mail starts again after every
    // report, so the mails have to add up to it.
    EXPECT_EQ(played, c.controller->TestsFinished());
}

// Go is not called: problems and finished tests are entered by hand. The failed count is the
// number of problems logged, here 2 against 5 tests.
TEST(LevelPlayerController, TheReportListsTheProblemsOfItsIntervalApart) {
    Controlled c;
    c.controller->LogProblem("first");
    c.controller->LogProblem("second");
    for (int i = 0; i < 5; ++i)
        c.controller->TestCompleted();
    EXPECT_EQ(c.controller->ReportBody(), "Levels Played: 5\nLevels Failed: 2\nfirst\n\nsecond");
}

TEST(LevelPlayerController, LevelsWithoutACompleteRecordingAreProblems) {
    Controlled c;
    // The flick itself reaches the target, but with levelComplete false the recording does not
    // count as a complete one.
    c.controller->CompleteRecordings = {c.Solution(false)};  // only an unfinished one
    c.controller->CheckRecordingCounts();
    ASSERT_EQ(c.controller->Problems().size(), 1u);
    EXPECT_EQ(c.controller->Problems()[0],
              "No complete recording of level test-level " + c.rig.Level().guid);

    Controlled complete;
    complete.controller->CompleteRecordings = {complete.Solution()};
    complete.controller->CheckRecordingCounts();
    EXPECT_TRUE(complete.controller->Problems().empty());
}

// A broken recording takes the place of the other lists, so one test is finished although a
// solution and a canary level are set too. Unlike an ordinary finished run, this one keeps
// reporting: two minutes at one report a minute bring two mails, and the count of tests stays at
// 1.
TEST(LevelPlayerController, ABrokenRecordingIsTheOnlyTestAndReportsGoOn) {
    Controlled c;
    c.controller->BrokenRecording = c.Solution(true, 3);
    c.controller->CompleteRecordings = {c.Solution()};
    c.controller->CanaryLevels = {c.rig.Level()};
    c.controller->Go();
    ASSERT_TRUE(c.RunUntilFinished());
    EXPECT_EQ(c.controller->TestsFinished(), 1);
    c.RunSeconds(120);
    ASSERT_EQ(c.outbox->mails.size(), 2u);
    EXPECT_EQ(c.controller->TestsFinished(), 1);
    EXPECT_EQ(c.outbox->mails[0].second.rfind("Levels Played: 1\nLevels Failed: 1\nProblem", 0), 0u)
        << c.outbox->mails[0].second;
}

// Standard error is discarded, so the empty output speaks for standard output alone. The fixed
// seed makes the random play repeatable.
TEST(HarnessCommand, OnePassOverTheShippedLevelsFindsNoProblem) {
    TempFolder data;
    const auto r =
        RunGlissade("--seed 1 --data-dir '" + data.Path().string() + "' harness --passes 1", false);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

TEST(HarnessCommand, ALevelWithoutACompleteRecordingAndABadReplayFail) {
    TempFolder data;
    const auto shipped = DefaultContentFolder() / "recordings";
    std::filesystem::create_directories(data.Path() / "complete");
    // Copies the complete recordings except one, which leaves the wormhole level without any.
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "complete")) {
        if (entry.path().filename() != "wormhole.json")
            std::filesystem::copy(entry.path(), data.Path() / "complete");
    }
    // The first flick of a solution, recorded as ending a square short.
    std::filesystem::create_directories(data.Path() / "stress");
    LevelRecording first = ReadRecordingFile(shipped / "complete" / "first-flick.json");
    first.levelComplete = false;
    first.moves[0].EndState.x -= 1;
    engine::WriteFileAtomic(data.Path() / "stress" / "short.json", RecordingToJson(first));

    // The same temporary folder serves as data folder and as the source of recordings.
    const auto r =
        RunGlissade("--seed 1 --data-dir '" + data.Path().string() +
                        "' harness --passes 1 --recordings '" + data.Path().string() + "'",
                    false);
    // Both problems must be printed: the missing recording may not keep the replay from running.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("No complete recording of level wormhole "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Problem with level 'first-flick'"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace glissade::testing
