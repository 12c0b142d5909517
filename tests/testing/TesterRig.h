#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/SceneRegistry.h"
#include "core/MoveRecorder.h"
#include "engine/core/Engine.h"
#include "progress/LevelManager.h"
#include "testing/ITestController.h"
#include "testing/LevelPlayerFuzz.h"
#include "testing/LevelPlayerRecorded.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {

// Hears every move a turn manager reports, vortex relaunches included.
class MoveLog : public MoveRecorder {
  public:
    struct Started {
        std::string block;
        engine::Vec3 movement;
    };
    std::vector<Started> starts;
    int levelStarts = 0;
    int completions = 0;

    void LevelStart(const SceneReference&) override { ++levelStarts; }
    void MoveStart(Block& block, engine::Vec3 movement) override {
        starts.push_back({block.GetEntity().Name(), movement});
    }
    void MoveFinish(engine::Scene&) override {}
    void LevelComplete() override { ++completions; }
};

// A level built from text, registered as the one level of a catalogue (scene 6), and the
// test scene with the testers loaded; the rig itself is the test controller.
class TesterRig : public ITestController {
  public:
    explicit TesterRig(std::string_view levelText, std::shared_ptr<MoveRecorder> recorder = nullptr)
        : harness(levelText, WithRecorder(std::move(recorder))) {
        auto levels = std::make_shared<LevelManager>();
        SceneReference reference = harness.level.reference;
        reference.levelSceneBuildIndex = 6;
        levels->levels.push_back(reference);
        catalogue = levels;
        RegisterTestScene(harness.engine, catalogue, nullptr);
        harness.engine.LoadSceneNow(kTestSceneBuildIndex);
    }

    LevelHarness harness;
    std::shared_ptr<const LevelManager> catalogue;
    std::vector<std::string> problems;
    int completed = 0;

    void LogProblem(const std::string& text) override { problems.push_back(text); }
    void TestCompleted() override { ++completed; }

    engine::Engine& Engine() { return harness.engine; }
    const SceneReference& Level() const { return catalogue->levels.front(); }
    LevelPlayerRecorded& Recorded() {
        return *Engine().CurrentScene().FindObjectOfType<LevelPlayerRecorded>();
    }
    LevelPlayerFuzz& Fuzz() { return *Engine().CurrentScene().FindObjectOfType<LevelPlayerFuzz>(); }

    // Starts a tester's sequence and runs frames until the level scene it loads is in
    // place (or the test is over), so that a test may tamper with it before the first move.
    void StartTest(engine::Sequence test) {
        Recorded().StartSequence(std::move(test));
        Engine().RunUntil(
            [&] { return completed > 0 || Engine().CurrentScene().BuildIndex() == 6; }, 10);
    }
    // Runs until the tester has reported completion.
    bool RunToCompletion(int maxFrames = 200000) {
        return Engine().RunUntil([&] { return completed > 0; }, maxFrames);
    }

  private:
    static GameAssets WithRecorder(std::shared_ptr<MoveRecorder> recorder) {
        GameAssets assets = ShippedAssets();
        assets.levelRecorder = std::move(recorder);
        return assets;
    }
};

}  // namespace glissade::testing
