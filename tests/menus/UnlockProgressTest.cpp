/*
 * Checks the two progress lines shown after a level, one for its stage and one for the next
 * gadget, and the ProgressBar beneath them. Progress marks levels solved in a session and places
 * the lines in a scene that refers to the level played. A test then calls ShowValue, passing
 * whether the visit won a star, then AnimateToNewValue, and steps the engine to see bars fill,
 * texts change and finished bars go. Frame counts matter, as AnimateToNewValue itself takes the
 * first of the sixteen steps. The last two tests use ProgressBar without a session.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "content/templates/UnlockProgressTemplate.h"
#include "engine/core/Engine.h"
#include "engine/ui/ProgressBar.h"
#include "flow/SceneManager.h"
#include "menus/UnlockProgress.h"
#include "progress/GameSession.h"
#include "tests/menus/TestCatalogue.h"
#include "tests/support/TempFolder.h"
#include "theme/SchemeInk.h"

namespace glissade::testing {
namespace {

// Three stages of twelve levels, gadgets at 3, 8 and 12 stars, and the dialog's two
// progress lines in a level scene of `levelIndex`, after `solved` levels were solved.
struct Progress {
    // The levels are solved before the display is asked for anything, so the session already
    // counts the new star and ShowValue(true) has to show one less. levelIndex is a position in
    // the catalogue: 30 / 12 = 2, counted from zero, is stage 3.
    Progress(int levelIndex, const std::vector<int>& solved, int levels = 36) {
        const auto catalogue = TestCatalogue(levels, {3, 8, 12});
        SolveInSession(*session, catalogue, solved);

        auto schemes = std::make_shared<ColorSchemeManager>();
        schemes->colorSchemes.resize(1);
        // UI and UIHighlight differ clearly, so a test can tell the plain ink from the highlighted
        // one.
        schemes->colorSchemes[0].UI = {0.2f, 0.2f, 0.3f, 1};
        schemes->colorSchemes[0].UIHighlight = {1, 0.7f, 0.1f, 1};
        scheme = schemes->colorSchemes[0];

        engine::Scene& scene = engine.CurrentScene();
        engine::Entity& level = scene.CreateEntity("Level");
        auto& controller = level.AddComponent<SceneManager>();
        // levelIndex reaches the display through this reference alone; AddUnlockProgress is not
        // given it.
        controller.sceneReference = std::make_shared<const SceneReference>(
            catalogue->levels[static_cast<std::size_t>(levelIndex)]);
        controller.colorSchemeManager = schemes;
        engine::Entity& panel = scene.CreateEntity("Panel");
        display = &AddUnlockProgress(scene, panel, scheme, session, 0, 760);
        engine.RunFrame(engine::Time::kHeadlessFrame);
    }

    std::string StageText() const { return display->StageProgressText.Get()->text; }
    std::string GadgetText() const { return display->AchievementUnlockProgressText.Get()->text; }
    // Reads through a handle that becomes empty once a completed line drops its bar, so call this
    // and GadgetBar only while the bars exist.
    float StageBar() const { return display->StageProgressBar.Get()->Value(); }
    float GadgetBar() const { return display->AchievementUnlockProgressBar.Get()->Value(); }
    void Frames(int n) { engine.RunFrames(n); }

    // The folder must be declared before the session, whose initializer uses its path; it is also
    // destroyed after it.
    TempFolder folder;
    std::shared_ptr<GameSession> session = std::make_shared<GameSession>(folder.Path());
    engine::Engine engine;
    ColorScheme scheme;
    UnlockProgress* display = nullptr;
};

// The upper end is left out: Range(24, 31) is 24 to 30, seven levels, and equal ends give an empty
// list.
std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i)
        out.push_back(i);
    return out;
}

TEST(UnlockProgress, ANewStarShowsTheCountBeforeItThenFillsTheBarsInSixteenFrames) {
    // Stage 3 has 7 solved levels, the last of them just now; 7 stars: 4 of the 5 between
    // the first gadget (3) and the second (8).
    Progress p(30, Range(24, 31));
    p.display->ShowValue(true);
    EXPECT_EQ(p.StageText(), "Stage 3 - 6/12");
    EXPECT_FLOAT_EQ(p.StageBar(), 6.0f / 12);
    // Seven stars less the new one are six: 6 - 3 = 3 of the 8 - 3 = 5 between the two gadgets.
    EXPECT_EQ(p.GadgetText(), "Unlock - 3/5");
    EXPECT_FLOAT_EQ(p.GadgetBar(), 3.0f / 5);
    EXPECT_EQ(p.display->AchievementUnlockGadget.Get()->picture, "icon-1-outlined");
    EXPECT_EQ(p.display->AchievementUnlockGadget.Get()->color, HighlightInk(p.scheme));
    EXPECT_EQ(p.display->StageProgressText.Get()->color, p.scheme.UI);

    p.display->AnimateToNewValue();
    // The texts move on at once; the bars take sixteen frames, the first of them now.
    EXPECT_EQ(p.StageText(), "Stage 3 - 7/12");
    EXPECT_EQ(p.GadgetText(), "Unlock - 4/5");
    // With the step taken by the call itself this makes fifteen, one short of the end.
    p.Frames(14);
    EXPECT_GT(p.StageBar(), 6.0f / 12);
    EXPECT_LT(p.StageBar(), 7.0f / 12);
    p.Frames(1);
    // Compared exactly: the last step must land on the target itself, with no rounding left over
    // from the steps before.
    EXPECT_EQ(p.StageBar(), 7.0f / 12);
    EXPECT_EQ(p.GadgetBar(), 4.0f / 5);
    p.Frames(5);
    // Seven of twelve completes nothing, so the row still waits after its bar has stopped.
    EXPECT_EQ(p.display->StageProgressRow.Get()->CurrentStateName(),
              UnlockProgress::rowWaitingState);
}

TEST(UnlockProgress, TheStarThatCompletesAStageAndUnlocksAGadgetAnnouncesBoth) {
    // The twelfth level of stage 3, and the twelfth star: the third gadget unlocks.
    Progress p(35, Range(24, 36));
    p.display->ShowValue(true);
    EXPECT_EQ(p.StageText(), "Stage 3 - 11/12");
    // Eleven stars before this one: 11 - 8 = 3 of the 12 - 8 = 4 up to the last gadget.
    EXPECT_EQ(p.GadgetText(), "Unlock - 3/4");
    p.display->AnimateToNewValue();
    p.Frames(15);
    EXPECT_EQ(p.StageBar(), 1.0f);  // full, then it gives way
    // Unlike an ordinary star, one that completes a line leaves the old count standing while the
    // bar fills; the text then goes straight to the announcement.
    EXPECT_EQ(p.StageText(), "Stage 3 - 11/12");
    p.Frames(1);
    EXPECT_EQ(p.StageText(), "Stage 3 Complete!");
    EXPECT_EQ(p.GadgetText(), "Gadget Unlocked!");
    p.Frames(2);
    // An empty handle means that the bar has been removed, not merely hidden.
    EXPECT_FALSE(p.display->StageProgressBar);
    EXPECT_FALSE(p.display->AchievementUnlockProgressBar);
    for (engine::Animator* row :
         {p.display->StageProgressRow.Get(), p.display->AchievementUnlockRow.Get()}) {
        EXPECT_EQ(row->CurrentStateName(), UnlockProgress::rowCompleteTrigger);
    }
    const engine::UIText& stage = *p.display->StageProgressText.Get();
    EXPECT_EQ(stage.color, HighlightInk(p.scheme));
    EXPECT_EQ(p.display->StageCompleteIcon.Get()->color, HighlightInk(p.scheme));
    EXPECT_TRUE(stage.bold);
    EXPECT_FALSE(stage.autoSize);
    EXPECT_EQ(stage.fontSize, p.display->ProgressCompleteFontSize);
    EXPECT_EQ(stage.outline.width, 0);  // the animated announcement keeps the plain face
    EXPECT_EQ(p.display->AchievementUnlockProgressText.Get()->color, HighlightInk(p.scheme));
}

TEST(UnlockProgress, ProgressAlreadyCompleteIsShownAsSuchWithoutBars) {
    // Stage 3 was complete before; this visit won no star. 12 stars: the last gadget, at 12,
    // is unlocked, and with it every gadget.
    Progress p(30, Range(24, 36));
    p.display->ShowValue(false);
    EXPECT_EQ(p.StageText(), "Stage 3 Complete");
    EXPECT_EQ(p.GadgetText(), "All Gadgets Unlocked");
    const engine::UIText& stage = *p.display->StageProgressText.Get();
    EXPECT_EQ(stage.color, HighlightInk(p.scheme));
    // The outline belongs to the line that opens as complete; the announcement in the test above
    // has none.
    EXPECT_EQ(stage.outline.width, p.display->ProgressCompleteFontMaterial.width);
    p.Frames(1);
    EXPECT_FALSE(p.display->StageProgressBar);
    EXPECT_FALSE(p.display->AchievementUnlockProgressBar);
}

TEST(UnlockProgress, OnlyTheStarThatReachesTheLastGadgetAnnouncesItAndNoStarAfterIt) {
    // Gadgets at 3, 8 and 12 stars; the level solved is the last of the stars. The line as
    // the dialog opens, and after the bars have had their time.
    struct Case {
        int stars;
        bool newStar;
        std::string shown;
        std::string after;
        bool celebrated;  // the row's "Complete" state
    };
    // Take {8, true}: it opens with 7 stars, 7 - 3 = 4 of 5, and the eighth reaches the threshold.
    // With {13, true} the 12 stars before the new one had already unlocked the last gadget, so
    // nothing is left to celebrate.
    const Case cases[] = {
        {7, true, "Unlock - 3/5", "Unlock - 4/5", false},
        {8, true, "Unlock - 4/5", "Gadget Unlocked!", true},
        {8, false, "Gadget Unlocked", "Gadget Unlocked", false},
        {11, true, "Unlock - 2/4", "Unlock - 3/4", false},
        {12, true, "Unlock - 3/4", "Gadget Unlocked!", true},
        {12, false, "All Gadgets Unlocked", "All Gadgets Unlocked", false},
        {13, true, "All Gadgets Unlocked", "All Gadgets Unlocked", false},
        {14, false, "All Gadgets Unlocked", "All Gadgets Unlocked", false},
        {36, true, "All Gadgets Unlocked", "All Gadgets Unlocked", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} stars, {}", c.stars, c.newStar ? "a new one" : "none new"));
        Progress p(c.stars - 1, Range(0, c.stars));
        p.display->ShowValue(c.newStar);
        EXPECT_EQ(p.GadgetText(), c.shown);
        // A count such as "Unlock - 3/5" does not contain "Unlocked", so this picks out the lines
        // that open as complete.
        const bool full = c.shown.find("Unlocked") != std::string::npos;
        p.Frames(1);  // a removed bar goes at the end of the frame
        EXPECT_EQ(static_cast<bool>(p.display->AchievementUnlockProgressBar), !full);
        p.display->AnimateToNewValue();
        // Enough for the whole course: the bar is full at the sixteenth step, the text changes on
        // the next frame, and the row's state follows within two more.
        p.Frames(20);
        EXPECT_EQ(p.GadgetText(), c.after);
        // Compared as two booleans, so a celebration that should not happen fails as well as a
        // missing one.
        EXPECT_EQ(p.display->AchievementUnlockRow.Get()->CurrentStateName() ==
                      UnlockProgress::rowCompleteTrigger,
                  c.celebrated);
        if (c.after.find("Unlocked") != std::string::npos) {
            EXPECT_FALSE(p.display->AchievementUnlockProgressBar);
            EXPECT_EQ(p.display->AchievementUnlockProgressText.Get()->color,
                      HighlightInk(p.scheme));
        }
    }
}

TEST(UnlockProgress, AShortLastStageIsCompleteWithTheLevelsItHolds) {
    // Three stages of twelve and a fourth of one level, its star just won.
    Progress p(36, Range(0, 37), 37);
    p.display->ShowValue(true);
    // Position 36 is the first of stage 4 (36 / 12 = 3), and the catalogue ends there, so the
    // count is out of one and not twelve.
    EXPECT_EQ(p.StageText(), "Stage 4 - 0/1");
    p.display->AnimateToNewValue();
    p.Frames(20);
    EXPECT_EQ(p.StageText(), "Stage 4 Complete!");
    EXPECT_EQ(p.display->StageProgressRow.Get()->CurrentStateName(),
              UnlockProgress::rowCompleteTrigger);
    // The same progress on a visit that won no star: the line opens complete, without the
    // exclamation mark of the announcement.
    Progress again(36, Range(0, 37), 37);
    again.display->ShowValue(false);
    EXPECT_EQ(again.StageText(), "Stage 4 Complete");
}

TEST(UnlockProgress, AScenelessOrUncataloguedLevelLeavesTheLinesAlone) {
    Progress p(0, {});
    p.session->SetCatalogue(std::make_shared<LevelManager>());  // the level is not in it
    p.display->ShowValue(true);
    p.display->AnimateToNewValue();
    p.Frames(20);
    // Neither call may write a text for a level the catalogue does not hold, so the line stays as
    // empty as it was built.
    EXPECT_EQ(p.StageText(), "");
}

TEST(ProgressBar, FractionsAreClampedAndAnEmptyDenominatorIsEmpty) {
    struct Case {
        int numerator, denominator;
        float value;
    };
    // Past the end gives 1, below zero gives 0, and 3 of 0 gives 0 instead of a division by zero.
    for (const Case& c : {Case{6, 12, 0.5f}, Case{0, 5, 0}, Case{5, 5, 1}, Case{7, 5, 1},
                          Case{-1, 5, 0}, Case{3, 0, 0}}) {
        EXPECT_EQ(engine::ProgressBar::Fraction(c.numerator, c.denominator), c.value)
            << c.numerator << "/" << c.denominator;
    }
}

TEST(ProgressBar, TheFollowUpSequenceRunsToItsEndAfterTheBar) {
    engine::Engine engine;
    engine::Scene& scene = engine.CurrentScene();
    engine::Entity& e = scene.CreateEntity("Bar");
    auto& filled = e.AddComponent<engine::UIImage>("");
    auto& bar = e.AddComponent<engine::ProgressBar>();
    bar.FilledBar = engine::HandleTo(&filled);
    bar.ShowValue(1, 4);
    int steps = 0;
    bar.AnimateToNewValue(3, 4, [&]() -> engine::Sequence {
        // The inner lambda is the coroutine and takes the counter as a parameter, because the
        // lambda object is a temporary: captures would be gone when the sequence resumes, while a
        // parameter is kept in the coroutine's own frame.
        return [](int& counter) -> engine::Sequence {
            for (int i = 0; i < 3; ++i) {
                ++counter;
                co_await engine::NextFrame();
            }
        }(steps);
    });
    engine.RunFrames(15);
    EXPECT_EQ(bar.Value(), 0.75f);
    EXPECT_EQ(steps, 0);  // the end value shows for a frame before the follow-up
    engine.RunFrames(1);
    EXPECT_EQ(steps, 1);
    // The counter rises once a frame, so two more frames bring it from 1 to 3.
    engine.RunFrames(2);
    EXPECT_EQ(steps, 3);
    // After its third count the sequence still waits for a frame before it can return, so it needs
    // further frames to leave the running list.
    engine.RunFrames(2);
    EXPECT_EQ(bar.RunningSequenceCount(), 0u);
}

}  // namespace
}  // namespace glissade::testing
