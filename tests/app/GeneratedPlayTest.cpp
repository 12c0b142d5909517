// The daily puzzle and the endless run played in the game itself, headless with real
// physics: a solve goes into the daily record and nothing into the save game or the bests;
// an endless run goes on to a level made meanwhile, with the par schedule, and ends on the
// fifth restart of a level with the best run kept.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "play/Flicks.h"
#include "play/SolutionPlayback.h"
#include "content/BoardModelBuilder.h"
#include "content/GeneratedLevels.h"
#include "core/ItemMoveManager.h"
#include "core/model/Solver.h"
#include "engine/core/Engine.h"
#include "flow/BuildIndex.h"
#include "flow/LevelCompletionDialog.h"
#include "flow/SceneManager.h"
#include "play/GameScenes.h"
#include "play/LevelLoading.h"
#include "progress/DailyRecord.h"
#include "progress/GameSession.h"
#include "progress/PlayerBests.h"
#include "progress/SaveGameFile.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Game {
    Game() : session(std::make_shared<GameSession>(folder.Path(), 1)) {
        session->Attach(engine);
        auto assets = LoadAssetsForCommand();
        EXPECT_TRUE(assets);
        assets->session = session;
        scenes = RegisterGameScenes(engine, *assets, session, nullptr);
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        // A game with a level solved: the save game is on disk, to be left as it is.
        session->SaveGame().LevelCompleted(session->Catalogue().levels.front(), 5, 10);
        engine.LoadSceneNow(kHomeBuildIndex);
        engine.RunFrames(2);
    }
    GeneratedLevels& Levels() { return *scenes->assets->generatedLevels; }
    SceneManager& Controller() { return *engine.CurrentScene().FindObjectOfType<SceneManager>(); }
    void RunUntilIdle() {
        const auto* moves = engine.CurrentScene().FindObjectOfType<ItemMoveManager>();
        for (int frame = 0; frame < 30 * 60 && moves && moves->Busy(); ++frame)
            engine.RunFrames(1);
    }
    // Flicks a shortest solution of the level on screen, as the player would.
    void Solve(const LevelData& level) {
        const BoardModel model = BuildBoardModel(level);
        const model::Solution solution = model::Solve(model.layout, model.board);
        ASSERT_TRUE(solution.solved);
        for (const std::string& text : FlickTexts(model.layout, model.board, solution.moves)) {
            const std::optional<Flick> flick = ParseFlick(text);
            ASSERT_TRUE(flick);
            ASSERT_EQ(StartFlick(engine.CurrentScene(), level, *flick), std::nullopt) << text;
            engine.RunFrames(1);
            RunUntilIdle();
        }
        engine.RunFrames(3);
        ASSERT_TRUE(Controller().Completed());
    }
    // Waits for the scene load the controller started: a new scene, of `buildIndex`.
    void RunUntilScene(int buildIndex) {
        const engine::Handle<SceneManager> old = engine::HandleTo(&Controller());
        for (int frame = 0; frame < 600 && old.Get(); ++frame)
            engine.RunFrames(1);
        engine.RunFrames(2);
        ASSERT_EQ(engine.CurrentScene().BuildIndex(), buildIndex);
    }

    TempFolder folder;
    engine::Engine engine;
    std::shared_ptr<GameSession> session;
    std::optional<GameScenes> scenes;
};

TEST(GeneratedPlay, ADailySolveGoesIntoItsOwnFileAndTheSaveGameStaysAsItWas) {
    Game game;
    const std::filesystem::path save = game.folder.Path() / "gameSave.save";
    const std::string before = Bytes(save);
    ASSERT_FALSE(before.empty());
    // What the save game holds in memory too (starts and visits are written with the next
    // save): the statistics it would post.
    const std::string statistics = game.session->SaveGame().CSV();
    const engine::CalendarDay day = *engine::CalendarDay::Parse("2027-01-04");
    game.Levels().WantDaily(day);
    game.Levels().FinishAll();
    ASSERT_TRUE(game.Levels().DailyLevel());
    const LevelData level = *game.Levels().DailyLevel();
    game.engine.LoadSceneNow(kDailyBuildIndex);
    game.engine.RunFrames(2);
    game.Solve(level);

    EXPECT_EQ(game.session->Daily().Best(day), level.par);
    EXPECT_EQ(DailyRecord::Load(game.folder.Path() / DailyRecord::kFileName).Best(day), level.par);
    EXPECT_EQ(Bytes(save), before) << "the save game is the catalogue's alone";
    EXPECT_EQ(game.session->SaveGame().CSV(), statistics);
    EXPECT_FALSE(std::filesystem::exists(game.folder.Path() / PlayerBests::kFileName));
    // The dialog speaks of the day, with the best against par.
    const auto* dialog = game.engine.CurrentScene().FindObjectOfType<LevelCompletionDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->BestLine.Get()->text,
              "Best " + std::to_string(level.par) + " - par " + std::to_string(level.par));
    // Next leads home: there is no next day to play.
    game.Controller().GoToNextUnlockedLevel();
    game.RunUntilScene(kHomeBuildIndex);
    EXPECT_EQ(Bytes(save), before);
    EXPECT_EQ(game.session->SaveGame().CSV(), statistics);
}

TEST(GeneratedPlay, AnEndlessRunGoesOnAtTheParsScheduleAndEndsOnTheFifthRestart) {
    Game game;
    const std::string statistics = game.session->SaveGame().CSV();
    GeneratedLevels& levels = game.Levels();
    levels.WantEndless();
    levels.FinishAll();
    ASSERT_TRUE(levels.StartEndlessRun());
    game.engine.LoadSceneNow(kEndlessBuildIndex);
    game.engine.RunFrames(2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const LevelData level = *levels.EndlessLevel();
        EXPECT_EQ(level.par, EndlessRun::ParOf(i));
        game.Solve(level);
        EXPECT_EQ(levels.Run()->LevelsSolved(), i + 1);
        // The next level was made while this one was played.
        levels.FinishAll();
        game.Controller().GoToNextUnlockedLevel();
        game.RunUntilScene(kEndlessBuildIndex);
        EXPECT_NE(levels.EndlessLevel()->reference.guid, level.reference.guid);
    }
    EXPECT_EQ(game.session->Daily().EndlessBest(), 2);
    // Four restarts play the level again; the fifth ends the run.
    for (int restart = 1; restart <= EndlessRun::kRestartsThatEnd; ++restart) {
        SCOPED_TRACE(restart);
        game.Controller().LevelRestart();
        game.RunUntilScene(restart < EndlessRun::kRestartsThatEnd ? kEndlessBuildIndex
                                                                  : kHomeBuildIndex);
    }
    EXPECT_EQ(levels.Run(), nullptr);
    EXPECT_EQ(game.session->SaveGame().CSV(), statistics) << "a run is no catalogue level";
    EXPECT_EQ(DailyRecord::Load(game.folder.Path() / DailyRecord::kFileName).EndlessBest(), 2);
}

}  // namespace
}  // namespace glissade::testing
