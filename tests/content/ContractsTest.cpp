/*
 * Builds a small level scene from the shipped assets and checks that the trigger, state, tag and
 * canvas names held as constants by the components exist in what was built. The fixture parses one
 * board, registers a builder for it and loads it, so its tests read the engine's current scene,
 * with Leads searching an animator's transitions. The last test stands apart: it sets up a
 * session, catalogue and engine of its own, registers the menu, test and level scenes, and
 * compares their build indices with the tables.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "content/Catalogue.h"
#include "content/LevelSceneBuilder.h"
#include "content/SceneRegistry.h"
#include "content/screens/MenuScenes.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "flow/BuildIndex.h"
#include "flow/LevelCompletionDialog.h"
#include "flow/SceneTransition.h"
#include "menus/UnlockProgress.h"
#include "progress/GameSession.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/TempFolder.h"
#include "theme/FloorAreaCamera.h"

namespace glissade::testing {
namespace {

// The names the game's components fire and look up, against what the templates built: a
// misspelt trigger is only logged when it is fired, so it is caught here instead.
class BuiltLevelContracts : public ::testing::Test {
  protected:
    void SetUp() override {
        const GameAssets& assets = ShippedAssets();
        // The board is a single corridor: block a at column 1, two empty squares, and the target
        // at column 4.
        level_ = std::make_shared<const LevelData>(ParseLevel(
            LevelText("######\n"
                      "#a..x#\n"
                      "######\n",
                      "a = { block = \"draggable\" }\nx = { pad = \"target\" }"),
            "test.toml", static_cast<int>(assets.colorSchemeManager->colorSchemes.size()),
            LevelUse::RuleBoard));
        // The builder reads level_ through the captured fixture when it runs, so level_ has to be
        // assigned before the scene is loaded.
        engine_.RegisterScene(6, "test-level", [this, &assets](engine::Scene& scene) {
            BuildLevelScene(scene, level_, assets);
        });
        // This must be the index registered just above; nothing else is registered in this engine,
        // so 6 cannot clash.
        engine_.LoadSceneNow(6);
    }
    engine::Scene& Scene() { return engine_.CurrentScene(); }

    std::shared_ptr<const LevelData> level_;
    // Declared after level_, so it is destroyed first, while the level its builder refers to still
    // exists.
    engine::Engine engine_;
};

// `animator` has a transition on `trigger` from the state `from` to the state `to`.
::testing::AssertionResult Leads(const engine::Animator* animator, std::string_view from,
                                 std::string_view trigger, std::string_view to) {
    // Callers pass component references straight in without asserting them, so a null one becomes
    // a readable failure here rather than a crash.
    if (!animator)
        return ::testing::AssertionFailure() << "no animator for " << trigger;
    // All three names must match on the same transition. An empty trigger is compared like any
    // other text, so it finds only a transition whose trigger is empty.
    for (const engine::AnimatorTransition& t : animator->Transitions()) {
        if (t.from == from && t.trigger == trigger && t.to == to)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << animator->GetEntity().Name() << " has no transition "
                                         << from << " --" << trigger << "--> " << to;
}

TEST_F(BuiltLevelContracts, EveryTriggerTheCompletionDialogFiresLeadsWhereItMeans) {
    using D = LevelCompletionDialog;
    auto* dialog = Scene().FindObjectOfType<D>(true);
    ASSERT_TRUE(dialog);
    // The trigger constant is passed twice because the state it leads to bears the trigger's own
    // name: hiddenState goes by fadeInTrigger to a state called fadeInTrigger.
    EXPECT_TRUE(
        Leads(dialog->DialogBackground.Get(), D::hiddenState, D::fadeInTrigger, D::fadeInTrigger));
    EXPECT_TRUE(
        Leads(dialog->ControlsShade.Get(), D::hiddenState, D::fadeInTrigger, D::fadeInTrigger));
    // Two separate branches leave the waiting state of this one animator, one for each star
    // trigger, and both have to exist.
    EXPECT_TRUE(Leads(dialog->CongratulationsAnimator.Get(), D::waitingState, D::starAwardTrigger,
                      D::starAwardTrigger));
    EXPECT_TRUE(Leads(dialog->CongratulationsAnimator.Get(), D::waitingState,
                      D::starAwardedAlreadyTrigger, D::starAwardedAlreadyTrigger));
    EXPECT_TRUE(Leads(dialog->NextPreviewAnimator.Get(), D::waitingState, D::completeTrigger,
                      D::completeTrigger));

    // The entrances: Show fires whichever trigger the dialog's animator has, so each must
    // lead from hidden into a state that settles in the shown one.
    const auto* entrance = dialog->GetComponent<engine::Animator>();
    ASSERT_TRUE(entrance);
    const std::vector<std::string> entrances = entrance->TriggerNames();
    // The comparison is exact in content and order, so a new entrance has to be added here too. It
    // also catches an empty list, for which the loop below would check nothing.
    EXPECT_EQ(entrances, (std::vector<std::string>{D::popInTrigger, D::settleInTrigger}));
    for (const std::string& trigger : entrances) {
        EXPECT_TRUE(Leads(entrance, D::hiddenState, trigger, trigger));
        // The state entered is named after its trigger, and the empty trigger asks for the
        // transition that leaves it without one being fired.
        EXPECT_TRUE(Leads(entrance, trigger, "", D::activeState));
    }
}

TEST_F(BuiltLevelContracts, TheProgressRowsAndTheSceneTransitionHaveTheTriggersFiredAtThem) {
    auto* progress = Scene().FindObjectOfType<UnlockProgress>(true);
    ASSERT_TRUE(progress);
    for (const engine::Animator* row :
         {progress->StageProgressRow.Get(), progress->AchievementUnlockRow.Get()})
        EXPECT_TRUE(Leads(row, UnlockProgress::rowWaitingState, UnlockProgress::rowCompleteTrigger,
                          UnlockProgress::rowCompleteTrigger));

    const engine::Entity* canvas = Scene().Find(SceneTransition::canvasName);
    ASSERT_TRUE(canvas);
    const auto* out = canvas->GetComponent<engine::Animator>();
    ASSERT_TRUE(out);
    bool fires = false;
    // Leads is not used here because it needs a starting state; a transition from whichever state
    // will do, as long as its trigger and target both match.
    for (const engine::AnimatorTransition& t : out->Transitions())
        fires = fires || (t.trigger == SceneTransition::transitionOutTrigger &&
                          t.to == SceneTransition::transitionOutTrigger);
    EXPECT_TRUE(fires);
}

TEST_F(BuiltLevelContracts, TheTagsAndNamesLookedUpAreTheOnesTheLevelIsBuiltWith) {
    EXPECT_TRUE(Scene().FindWithTag(FloorAreaCamera::playViewportTag));
    EXPECT_TRUE(Scene().FindWithTag(FloorAreaCamera::floorAreaTag));
    // The page looks the dialog's canvas up by name (it waits hidden until a solve).
    const engine::Entity* dialog = nullptr;
    // Returning false ends the walk, so it stops at the first entity with the canvas name.
    Scene().VisitEntities([&](engine::Entity& e) {
        if (e.Name() == LevelCompletionDialog::canvasName)
            dialog = &e;
        return dialog == nullptr;
    });
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->GetComponentInChildren<LevelCompletionDialog>(true));
}

// The game's scenes as the registry builds them: every build index the menus and the
// levels' controller load is a scene, each menu screen is at the index its table gives
// under its own name, and no two scenes share an index.
TEST(SceneTable, TheRegistryBuildsEveryTableSceneAtItsOwnIndex) {
    // Declared first so that the folder is destroyed last, after the session and engine that were
    // given its path.
    TempFolder data;
    auto session = std::make_shared<GameSession>(data.Path());
    // A copy, so that setting the session changes this test's assets only.
    GameAssets shipped = ShippedAssets();
    shipped.session = session;
    const auto assets = std::make_shared<const GameAssets>(std::move(shipped));
    const auto catalogue = std::make_shared<const LevelManager>(LoadCatalogue(
        assets->contentFolder, static_cast<int>(assets->colorSchemeManager->colorSchemes.size())));
    session->SetCatalogue(catalogue);
    engine::Engine engine;
    engine.SetDataFolder(session->DataFolder());
    session->Attach(engine);
    RegisterMenuScenes(engine, assets);
    RegisterTestScene(engine, catalogue, nullptr);
    RegisterLevelScenes(engine, assets, *catalogue);

    // One set collects the indices of menus and levels alike, starting with the test scene's, so a
    // clash between kinds fails the insert just as one within a kind does.
    std::set<int> indices{kTestSceneBuildIndex};
    for (const MenuScene& menu : kMenuScenes) {
        EXPECT_TRUE(indices.insert(menu.buildIndex).second) << menu.name << " shares its index";
        EXPECT_EQ(MenuSceneBuildIndex(menu.name), menu.buildIndex);
        EXPECT_EQ(engine.BuildIndexOf(menu.name), menu.buildIndex) << menu.name;
        // The lookups above go from name to index; loading by index and reading the scene's name
        // checks the opposite direction.
        engine.LoadSceneNow(menu.buildIndex);
        EXPECT_EQ(engine.CurrentScene().Name(), menu.name);
    }
    for (const int fixed : {kHomeBuildIndex, kSettingsBuildIndex, kProgressBuildIndex,
                            kCreditsBuildIndex, kResetBuildIndex, kTestSceneBuildIndex}) {
        EXPECT_TRUE(engine.HasScene(fixed)) << fixed;
        // Levels are numbered upwards from kFirstLevelBuildIndex, so fixed scenes below it cannot
        // be reached by a growing catalogue.
        EXPECT_LT(fixed, kFirstLevelBuildIndex);
    }
    // Without this an empty catalogue would pass, since the loop would have nothing to check.
    ASSERT_FALSE(catalogue->levels.empty());
    for (std::size_t i = 0; i < catalogue->levels.size(); ++i) {
        const SceneReference& level = catalogue->levels[i];
        // Position in the catalogue decides the index: the first level has kFirstLevelBuildIndex,
        // the third that plus 2, so a level inserted midway moves those after it.
        EXPECT_EQ(level.levelSceneBuildIndex, kFirstLevelBuildIndex + static_cast<int>(i));
        EXPECT_TRUE(indices.insert(level.levelSceneBuildIndex).second) << level.levelName;
        EXPECT_EQ(engine.BuildIndexOf(level.levelName), level.levelSceneBuildIndex);
    }
}

}  // namespace
}  // namespace glissade::testing
