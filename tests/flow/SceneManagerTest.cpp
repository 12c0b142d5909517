#include <gtest/gtest.h>

#include "core/GameSounds.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "flow/BuildIndex.h"
#include "flow/LevelCompletionDialog.h"
#include "flow/LevelControls.h"
#include "flow/SceneManager.h"
#include "flow/SceneTransition.h"
#include "flow/TestHarnessMarker.h"
#include "menus/UnlockProgress.h"
#include "progress/GameSession.h"
#include "progress/IReportSender.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/Pointer.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// What the controller posts, as it was handed over.
struct Posts : IReportSender {
    std::vector<std::string> bodies;
    void SendEmail(const std::string&, const std::string&) override {}
    void SendToServer(const std::string& body) override { bodies.push_back(body); }
};

// A component that marks the harness, as its controller does.
struct HarnessMark : engine::ComponentBase<HarnessMark>, TestHarnessMarker {};

constexpr std::string_view kLevel =
    "#######\n"
    "#a...x#\n"
    "#######\n";

// The level in a session of its own, with a home screen to leave for.
struct Visit {
    Visit()
        : level(LevelText(kLevel, "a = { block = \"draggable\" }\nx = { pad = \"target\" }"),
                WithSession()) {
        level.engine.RegisterScene(kHomeBuildIndex, "home",
                                   [](engine::Scene& scene) { scene.CreateEntity("Home"); });
        auto catalogue = std::make_shared<LevelManager>();
        catalogue->levels.push_back(level.level.reference);
        session->SetCatalogue(catalogue);
        clockOf = &level.engine;
    }
    const GameAssets& WithSession() {
        // The wall clock runs with the game's time, so that a visit's seconds are exact.
        session->Clock().SetSource([this] {
            const double seconds = clockOf ? clockOf->GetTime().now : 0.0;
            return engine::Clock::TimePoint{} +
                   std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
                       std::chrono::duration<double>(seconds));
        });
        assets = ShippedAssets();
        assets.session = session;
        assets.reportSender = posts;
        return assets;
    }
    SceneManager& Controller() { return *level.Scene().FindObjectOfType<SceneManager>(); }
    // Solves the level; gives the star the announcement said and whether the file held
    // the completion when it was announced.
    std::pair<bool, bool> Solve() {
        std::optional<bool> star;
        bool onDisk = false;
        Controller().CompletionShown.Subscribe([&](bool newStar) {
            star = newStar;
            onDisk = SaveGameFile::Load(folder.Path() / "gameSave.save")
                         .IsLevelCompleted(level.level.reference);
        });
        level.Flick(1, 1, 1, 0);
        level.RunUntilIdle();
        level.RunFrames(2);
        EXPECT_TRUE(star.has_value());
        return {star.value_or(false), onDisk};
    }
    void RunSeconds(double seconds) { level.RunFrames(static_cast<int>(seconds * 60) + 2); }
    int SecondsRecorded() { return session->SaveGame().totalSecondsOnLevel.ValueOr("test", 0); }

    engine::Engine* clockOf = nullptr;
    TempFolder folder;
    std::shared_ptr<GameSession> session = std::make_shared<GameSession>(folder.Path());
    std::shared_ptr<Posts> posts = std::make_shared<Posts>();
    GameAssets assets;
    LevelHarness level;
};

TEST(SceneManager, AFirstCompletionIsSavedBeforeItIsAnnouncedAndWinsAStar) {
    Visit v;
    EXPECT_EQ(v.session->SaveGame().startsForLevel.ValueOr("test", 0), 1);
    const auto [star, onDisk] = v.Solve();
    EXPECT_TRUE(star);
    EXPECT_TRUE(onDisk);
    ASSERT_EQ(v.posts->bodies.size(), 1u);  // the export, with the completion in it
    EXPECT_NE(v.posts->bodies[0].find("'test-level', 1, 1,"), std::string::npos)
        << v.posts->bodies[0];

    // Again: no new star, the first completion's figures stay, the export goes again.
    v.Controller().LevelRestart();
    v.RunSeconds(SceneManager::kTransitionOutSeconds);
    EXPECT_EQ(v.session->SaveGame().startsForLevel.ValueOr("test", 0), 2);
    v.level.Flick(1, 1, -1, 0);  // a wasted move, then the solution
    v.level.RunUntilIdle();
    const auto [again, stillOnDisk] = v.Solve();
    EXPECT_FALSE(again);
    EXPECT_TRUE(stillOnDisk);
    EXPECT_EQ(v.session->SaveGame().movesToCompleteLevel.ValueOr("test", 0), 1);
    EXPECT_EQ(v.posts->bodies.size(), 2u);
}

TEST(SceneManager, LeavingUnsolvedGoesHomeHalfASecondLaterAndSendsNothing) {
    Visit v;
    v.Controller().LevelCompleted(false);
    v.level.RunFrames(static_cast<int>(SceneManager::kTransitionOutSeconds * 60) - 3);
    EXPECT_EQ(v.level.Scene().BuildIndex(), 6);
    v.level.RunFrames(6);
    EXPECT_EQ(v.level.Scene().BuildIndex(), kHomeBuildIndex);
    EXPECT_TRUE(v.posts->bodies.empty());
    EXPECT_TRUE(v.session->SaveGame().totalSecondsOnLevel.Contains("test"));
    EXPECT_FALSE(v.session->SaveGame().IsLevelCompleted(v.level.level.reference));
}

// A tap in the middle of the named button on the named panel of the level's scene: the
// completion dialog's ("Completion Dialog") or the level's own ("Bottom Band").
void Tap(Visit& v, Pointer& pointer, const char* panel, const char* name) {
    engine::Entity* parent = v.level.Scene().Find(panel);
    ASSERT_NE(parent, nullptr) << panel;
    engine::Entity* button = parent->FindChild(name);
    ASSERT_NE(button, nullptr) << name;
    const auto rect = button->GetComponent<engine::RectTransform>()->ScreenRect();
    ASSERT_TRUE(rect.has_value()) << name;
    pointer.PressOnScreen(rect->Center());
    pointer.Release();
}

TEST(SceneManager, AVisitsSecondsAreRecordedOnceHoweverItIsLeftAndAgainOnlyByARestart) {
    // Solved at about 2.6 s (3 s recorded) or not; left at about 3.9 s (4 s).
    struct Way {
        const char* name;
        bool solve;
        std::function<void(Visit&, Pointer&)> leave;
        int seconds;
        int buildIndexAfter;
    };
    const auto back = [](Visit&, Pointer& p) { p.Key(engine::Key::Back); };
    const auto backTwice = [](Visit&, Pointer& p) {
        p.Key(engine::Key::Back);
        for (int i = 0; i < 10; ++i)
            p.Frame();
        p.Key(engine::Key::Back);  // within the half-second leave
    };
    constexpr int home = kHomeBuildIndex;
    const std::vector<Way> ways = {
        {"the dialog's Levels", true,
         [](Visit& v, Pointer& p) { Tap(v, p, "Completion Dialog", "Menu Button"); }, 3, home},
        {"the back key over the dialog", true, back, 3, home},
        {"the back key twice over the dialog", true, backTwice, 3, home},
        {"Levels, then the back key", true,
         [&](Visit& v, Pointer& p) {
             Tap(v, p, "Completion Dialog", "Menu Button");
             p.Key(engine::Key::Back);
         },
         3, home},
        {"the back key twice, unsolved", false, backTwice, 4, home},
        {"the level's Back twice, unsolved", false,
         [](Visit& v, Pointer& p) {
             Tap(v, p, "Bottom Band", "Back Button");
             Tap(v, p, "Bottom Band", "Back Button");
         },
         4, home},
        // A restart after the completion is the one second record, from the same start.
        {"the dialog's Again", true,
         [](Visit& v, Pointer& p) { Tap(v, p, "Completion Dialog", "Restart Button"); }, 3 + 4, 6},
        {"Restart twice, unsolved", false,
         [](Visit& v, Pointer& p) {
             Tap(v, p, "Bottom Band", "Restart Button");
             Tap(v, p, "Bottom Band", "Restart Button");
         },
         4, 6},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Visit v;
        v.level.engine.Input().screenWidth = 1080;
        v.level.engine.Input().screenHeight = 1920;
        Pointer pointer(v.level.engine);
        v.RunSeconds(2.4);
        if (way.solve) {
            v.Solve();
            EXPECT_EQ(v.SecondsRecorded(), 3);
        }
        v.RunSeconds(3.9 - v.level.engine.GetTime().now);  // the dialog is up and ready
        way.leave(v, pointer);
        v.RunSeconds(SceneManager::kTransitionOutSeconds);
        EXPECT_EQ(v.level.Scene().BuildIndex(), way.buildIndexAfter);
        EXPECT_EQ(v.SecondsRecorded(), way.seconds);
    }
}

TEST(SceneManager, NextOnTheOnlyLevelPlaysItAgain) {
    Visit v;
    v.Solve();
    v.Controller().GoToNextUnlockedLevel();
    v.RunSeconds(SceneTransition::transitionOutSeconds);
    EXPECT_EQ(v.level.Scene().BuildIndex(), 6);
    EXPECT_FALSE(v.level.Moves().IsLevelComplete());  // a fresh visit
    EXPECT_EQ(v.session->SaveGame().startsForLevel.ValueOr("test", 0), 2);
}

TEST(SceneManager, UnderTheTestHarnessNoStatisticsLeave) {
    Visit v;
    v.level.Scene().CreateEntity("Harness").AddComponent<HarnessMark>();
    v.Solve();
    EXPECT_TRUE(v.posts->bodies.empty());
    EXPECT_TRUE(v.session->SaveGame().IsLevelCompleted(v.level.level.reference));
}

int Chimes(const engine::SoundQueue& sounds) {
    int count = 0;
    for (int n = 1; n <= sounds::kCompletionSoundCount; ++n)
        count += sounds.PlayCount(sounds::CompletionSound(n));
    return count;
}

TEST(SceneManager, ACompletionChimesUnlessSoundIsOffAndIsShownEitherWay) {
    {
        Visit v;
        v.Solve();
        EXPECT_EQ(Chimes(v.level.engine.SoundRequests()), 1);
    }
    {
        Visit quiet;
        quiet.session->Settings().SoundOn = false;
        const auto [star, onDisk] = quiet.Solve();  // the announcement still comes
        EXPECT_TRUE(star);
        EXPECT_EQ(Chimes(quiet.level.engine.SoundRequests()), 0);
    }
}

TEST(LevelControls, TitleCounterAndButtonsDriveTheVisit) {
    Visit v;
    auto* controls = v.level.Scene().FindObjectOfType<LevelControls>();
    ASSERT_NE(controls, nullptr);
    v.level.RunFrames(1);
    EXPECT_EQ(controls->title.Get()->text, "Test");
    EXPECT_EQ(controls->moveCounter.Get()->text, "0 moves");
    EXPECT_FALSE(controls->undoButton.Get()->Interactable());  // nothing to take back

    v.level.Flick(1, 1, -1, 0);  // against the wall: a move all the same
    v.level.RunUntilIdle();
    v.level.RunFrames(1);
    EXPECT_EQ(controls->moveCounter.Get()->text, "1 move");
    ASSERT_TRUE(controls->undoButton.Get()->Interactable());
    EXPECT_TRUE(controls->undoButton.Get()->Activate());
    EXPECT_TRUE(v.Controller().TakeUndoRequest());
    EXPECT_FALSE(v.Controller().TakeUndoRequest());  // taken once

    EXPECT_TRUE(controls->restartButton.Get()->Activate());
    v.RunSeconds(SceneManager::kTransitionOutSeconds);
    EXPECT_EQ(v.session->SaveGame().startsForLevel.ValueOr("test", 0), 2);

    controls = v.level.Scene().FindObjectOfType<LevelControls>();
    EXPECT_TRUE(controls->backButton.Get()->Activate());
    v.RunSeconds(SceneManager::kTransitionOutSeconds);
    EXPECT_EQ(v.level.Scene().BuildIndex(), kHomeBuildIndex);
}

// The alpha of the transition's graphic, or none while there is none.
std::optional<float> CoverAlpha(engine::Scene& scene) {
    engine::Entity* graphic = scene.Find(SceneTransition::motionGraphicsName);
    if (!graphic)
        return std::nullopt;
    const auto images = graphic->GetComponentsInChildren<engine::UIImage>();
    if (images.empty())
        return std::nullopt;
    return images.front()->color.a;
}

TEST(SceneTransition, TheCoverFadesInOverHalfASecondAndOutInTheNextScene) {
    Visit v;
    engine::Scene* scene = &v.level.Scene();
    v.Controller().StartSequence(SceneTransition::TransitionOutCoroutine(*scene));
    std::vector<float> alphas;
    for (int frame = 0; frame < 45; ++frame) {
        v.level.RunFrames(1);
        const auto alpha = CoverAlpha(v.level.Scene());
        if (alpha && (alphas.empty() || *alpha != alphas.back()))
            alphas.push_back(*alpha);
    }
    // About 30 steps at 60 frames a second, rising, the last a little short of 1.
    EXPECT_GE(alphas.size(), 28u);
    EXPECT_LE(alphas.size(), 32u);
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
    EXPECT_GT(alphas.back(), 0.9f);
    EXPECT_LE(alphas.back(), 1.0f);
}

TEST(SceneTransition, ACutShortFadeResumesFromFullInTheNextSceneThenGoes) {
    Visit v;
    v.Controller().LevelRestart();  // loads after half a second, the fade still rising
    v.level.RunFrames(static_cast<int>(SceneManager::kTransitionOutSeconds * 60) - 1);
    const auto before = CoverAlpha(v.level.Scene());
    ASSERT_TRUE(before);
    EXPECT_LT(*before, 1.0f);
    v.level.RunFrames(4);  // the new scene has started its fade out, from 1
    ASSERT_TRUE(CoverAlpha(v.level.Scene()));
    EXPECT_GT(*CoverAlpha(v.level.Scene()), *before);
    v.level.RunFrames(40);
    EXPECT_FALSE(CoverAlpha(v.level.Scene()));  // gone
    // The outgoing scene's canvas dimmed it meanwhile; the new one starts clear.
    engine::Entity* shade = v.level.Scene().Find("Shade");
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->GetComponent<engine::UIImage>()->color.a, 0.0f);
}

}  // namespace
}  // namespace glissade::testing

namespace glissade::testing {
namespace {

LevelCompletionDialog& DialogOf(Visit& v) {
    return *v.level.Scene().FindObjectOfType<LevelCompletionDialog>(true);
}

TEST(LevelCompletionDialog, ShowsOnCompletionWithTheMessageAndTakesTurnsWithItsEntrances) {
    Visit v;
    EXPECT_FALSE(DialogOf(v).GetEntity().ActiveInHierarchy());  // hidden until solved
    std::vector<std::string> entrances;
    for (int visit = 0; visit < 3; ++visit) {
        const bool firstTime = visit == 0;
        v.Solve();
        LevelCompletionDialog& dialog = DialogOf(v);
        EXPECT_TRUE(dialog.GetEntity().ActiveInHierarchy());
        EXPECT_EQ(dialog.NewStarAwarded(), firstTime);
        entrances.push_back(dialog.EntranceTrigger());
        auto* progress = dynamic_cast<UnlockProgress*>(dialog.UnlockProgress.Get());
        ASSERT_NE(progress, nullptr);
        const engine::UIText& stage = *progress->StageProgressText.Get();
        // Before the star, until the dialog is ready; then the star counts, and completes
        // the catalogue's one stage of one level.
        EXPECT_EQ(stage.text, firstTime ? "Stage 1 - 0/1" : "Stage 1 Complete");
        v.RunSeconds(1.5);  // the entrance plays out; the star gets its trigger
        EXPECT_EQ(stage.text, firstTime ? "Stage 1 Complete!" : "Stage 1 Complete");
        auto* star = dialog.CongratulationsAnimator.Get();
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->CurrentStateName(), firstTime
                                                ? LevelCompletionDialog::starAwardTrigger
                                                : LevelCompletionDialog::starAwardedAlreadyTrigger);
        EXPECT_EQ(dialog.NextPreviewAnimator.Get()->CurrentStateName(),
                  LevelCompletionDialog::completeTrigger);
        if (visit < 2) {
            v.Controller().LevelRestart();
            v.RunSeconds(SceneManager::kTransitionOutSeconds);
        }
    }
    // Two entrances, taken in turn through the run.
    ASSERT_EQ(entrances.size(), 3u);
    EXPECT_NE(entrances[0], entrances[1]);
    EXPECT_EQ(entrances[0], entrances[2]);
}

TEST(LevelCompletionDialog, NextDoesNothingWithoutALevelToGoTo) {
    Visit v;
    v.Solve();
    // The catalogue's one level is solved: nothing is unlocked after it, Next stays put.
    DialogOf(v).NextButtonTapped();
    v.RunSeconds(SceneTransition::transitionOutSeconds);
    EXPECT_EQ(v.session->SaveGame().startsForLevel.ValueOr("test", 0), 1);
    EXPECT_TRUE(v.level.Moves().IsLevelComplete());  // the same scene
}

}  // namespace
}  // namespace glissade::testing
