/*
 * Checks the credits from three sides: the finished screen with its texts and ways home, the
 * roll's movement on a bare canvas, and the figures about the player's game that open it. The
 * Credits struct builds the real screen over a session in a temporary folder, so whatever a test
 * wants in the save has to be put there by its prepare callback, before the scene is built. The
 * summary and roll tests do without that screen and feed GameSummary and CreditsRoll known
 * numbers. The ending test plays a level through to the credits and reads the same lines from the
 * roll. Time is counted in headless frames, sixty to the second.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "content/Catalogue.h"
#include "content/GameAssets.h"
#include "content/screens/CreditsScreen.h"
#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "menus/CreditsRoll.h"
#include "menus/GameSummary.h"
#include "menus/MainMenu.h"
#include "progress/GameSession.h"
#include "progress/PlayerBests.h"
#include "tests/menus/TestCatalogue.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/Pointer.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// The credits screen on a phone, with a home screen to go back to; `prepare` readies the
// player's session first.
struct Credits {
    // The order matters: the session is created and prepared before LoadSceneNow builds the
    // screen, because the builder reads the assets at that moment. The one frame at the end lets
    // the new scene run before a test looks at it.
    explicit Credits(const std::function<void(GameSession&)>& prepare = {}) {
        auto loaded = std::make_shared<GameAssets>(LoadGameAssets(DefaultContentFolder()));
        loaded->session = std::make_shared<GameSession>(folder.Path());
        if (prepare)
            prepare(*loaded->session);
        // The session is set through the modifiable pointer first, since from here on the assets
        // are seen only as const.
        assets = loaded;
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        engine.RegisterScene(kHomeBuildIndex, "home",
                             [](engine::Scene& scene) { scene.CreateEntity("Home Marker"); });
        // The builder captures its own shared pointer to the assets, so it does not depend on this
        // struct's member.
        engine.RegisterScene(kCreditsBuildIndex, "credits",
                             [a = assets](engine::Scene& scene) { BuildCreditsScreen(scene, *a); });
        engine.LoadSceneNow(kCreditsBuildIndex);
        engine.RunFrame(engine::Time::kHeadlessFrame);
    }

    // Valid only while the credits are open: the home scene holds nothing but its marker, so after
    // the way home there is no roll to dereference.
    CreditsRoll& Roll() { return *engine.CurrentScene().FindObjectOfType<CreditsRoll>(); }
    // The roll's lines from the top.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (auto* text : Roll().GetEntity().GetComponentsInChildren<engine::UIText>())
            lines.push_back(text->text);
        return lines;
    }
    bool AtHome() { return engine.CurrentScene().Find("Home Marker") != nullptr; }
    // Waits out the way home: a second and the frame of the load.
    bool GoesHome() {
        // The 90 frames are a limit, not a wait. The run stops as soon as the marker is found, and
        // a second takes 60 of them, which leaves half a second to spare.
        return engine.RunUntil([&] { return AtHome(); }, 90);
    }

    // Declared first so that it is destroyed last: the engine and the assets with their session go
    // before the folder the session was given.
    TempFolder folder;
    std::shared_ptr<const GameAssets> assets;
    engine::Engine engine;
};

TEST(Credits, NameTheGameAndEveryShippedLibraryWithItsLicence) {
    Credits c;
    std::string all;
    // Gathers the texts of the whole scene, not just those of the roll. The newline after each one
    // keeps a name from being matched across two neighbouring texts.
    for (auto* text : c.engine.CurrentScene().FindObjectsOfType<engine::UIText>())
        all += text->text + "\n";
    for (const char* expected :
         {"Glissade", "SDL2_ttf", "Box2D", "spdlog", "libcurl", "curl licence", "CLI11",
          "BSD 3-Clause", "FreeType", "Open Sans", "Apache License 2.0", "zlib licence"}) {
        EXPECT_NE(all.find(expected), std::string::npos) << expected;
    }
    EXPECT_EQ(all.find("GoogleTest"), std::string::npos) << "only the tests use it";
}

TEST(Credits, TheGameItselfIsCreditedLineByLineBeforeTheLibraries) {
    Credits c;
    const std::vector<std::string> lines = c.Lines();
    // Finds a line by exact equality at or after the given position, so a longer line that merely
    // contains the words does not count.
    auto at = [&](const std::string& line, std::size_t from = 0) {
        const auto it =
            std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), line);
        EXPECT_NE(it, lines.end()) << line;
        return static_cast<std::size_t>(it - lines.begin());
    };
    std::size_t previous = 0;
    for (const char* line :
         {"Glissade", "Made by", "The Glissade developers", "Design", "Code", "Levels", "Sounds",
          "Made in code", "Pictures", "Made in code", "Built with", "SDL2"}) {
        const std::size_t found = at(line, previous);
        EXPECT_GE(found, previous) << line;
        // The next search starts just past this line. "Made in code" is expected twice, under
        // Sounds and under Pictures, and without the step the second search could find the first
        // one again.
        previous = found + 1;
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Your game"), 0)
        << "no summary before the end of the game";
}

// Three levels, the last the final one, with pars of 2, 5 and none.
std::shared_ptr<LevelManager> Pars() {
    auto catalogue = TestCatalogue(3);
    catalogue->levels[0].par = 2;
    catalogue->levels[1].par = 5;
    return catalogue;
}

TEST(Credits, OnceTheFinalLevelIsSolvedTheyOpenWithThePlayersGameAndHoldIt) {
    // Two at par or under, one over, one without; an hour on levels, a few minutes beyond.
    Credits c([](GameSession& session) {
        const auto catalogue = Pars();
        session.SetCatalogue(catalogue);
        SaveGameFile& save = session.SaveGame();
        save.LevelCompleted(catalogue->levels[0], 2, 30);
        save.LevelCompleted(catalogue->levels[1], 7, 300);
        save.LevelCompleted(catalogue->levels[2], 4, 20);
        // The time played comes from these exits: 100 + 3000 + 500 = 3600 seconds, shown as "1 h 0
        // min". The 30, 300 and 20 seconds of the completions are not added, or it would read 1 h
        // 5 min.
        save.LevelExited(catalogue->levels[0], 100);
        save.LevelExited(catalogue->levels[1], 3000);
        save.LevelExited(catalogue->levels[2], 500);
    });
    const std::vector<std::string> lines = c.Lines();
    // Stops the test here if there are too few lines, since the range below reaches ten past the
    // beginning.
    ASSERT_GE(lines.size(), 10u);
    // The summary is pairs of a figure and its caption, followed by the usual first line. Only the
    // first level is at par (2 moves for a par of 2); the second took 7 for 5 and the third has no
    // par, yet its moves still count: 2 + 7 + 4 = 13.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10),
              (std::vector<std::string>{"Your game", "3 of 3", "levels solved", "1",
                                        "solved at par or better", "13", "moves to solve them",
                                        "1 h 0 min", "played", "Glissade"}));
    // The figures stand still a while, then the credits roll on.
    c.engine.RunFrames(6 * 60);
    // The offset is exactly zero after six seconds and above zero after eight, so the hold must
    // end somewhere between the two.
    EXPECT_EQ(c.Roll().Offset(), 0);
    c.engine.RunFrames(2 * 60);
    EXPECT_GT(c.Roll().Offset(), 0);
}

TEST(GameSummary, CountsTheSolvedLevelsTheirParsMovesAndTime) {
    const auto catalogue = Pars();
    TempFolder folder;
    SaveGameFile save(folder.Path() / "gameSave.save");
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> solved;  // level, moves of the first solution
        int atPar, withPar;
        long moves;
        bool finished;
    };
    // Par is compared with "at or under". In the second case 1 move beats the par of 2 and 6 miss
    // the par of 5, giving one of two at par and 7 moves. In the third, level 2 has no par, so
    // only level 1 counts in withPar, but its 30 moves are added to make 35. A count of 0 moves
    // means unknown: the level has a par but is not at it, although 0 is less than 2.
    const Case cases[] = {
        {"nothing solved", {}, 0, 0, 0, false},
        {"under and over par", {{0, 1}, {1, 6}}, 1, 2, 7, false},
        {"at par, and the final level", {{1, 5}, {2, 30}}, 1, 1, 35, true},
        {"an older save without the moves", {{0, 0}}, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One save serves all the cases, so each has to start by emptying it.
        save.Reset();
        for (const auto& [level, moves] : c.solved)
            save.LevelCompleted(catalogue->levels[static_cast<std::size_t>(level)], moves, 1);
        const GameSummary summary = GameSummary::Of(*catalogue, save);
        EXPECT_EQ(summary.levels, 3);
        EXPECT_EQ(summary.solved, static_cast<int>(c.solved.size()));
        EXPECT_EQ(summary.atPar, c.atPar);
        EXPECT_EQ(summary.withPar, c.withPar);
        EXPECT_EQ(summary.moves, c.moves);
        EXPECT_EQ(summary.finished, c.finished);
    }
    // With the player's bests, a level counts at par as the Progress screen counts it: by the
    // best, though the first solution was over par; a level without a best by its first.
    save.Reset();
    save.LevelCompleted(catalogue->levels[0], 4, 1);  // par 2, first solution over it
    save.LevelCompleted(catalogue->levels[1], 5, 1);  // at par, no best kept
    PlayerBests bests(folder.Path() / PlayerBests::kFileName);
    // The bests are still empty, so both levels are judged by their first solutions: 4 moves miss
    // the par of 2, 5 moves meet the par of 5.
    EXPECT_EQ(GameSummary::Of(*catalogue, save, &bests).atPar, 1);
    bests.RecordCompletion(catalogue->levels[0].guid, 2);
    EXPECT_EQ(GameSummary::Of(*catalogue, save, &bests).atPar, 2);
    // Leaving the bests out gives the old count again, so recording a best has not altered the
    // save.
    EXPECT_EQ(GameSummary::Of(*catalogue, save).atPar, 1);

    for (const auto& [count, text] : std::vector<std::pair<long, std::string>>{
             {0, "0"}, {704, "704"}, {1000, "1,000"}, {12345, "12,345"}, {1234567, "1,234,567"}}) {
        EXPECT_EQ(GameSummary::CountText(count), text);
    }
    // Parts of a unit are dropped, not rounded: 3599 seconds stay at 59 min. Seconds vanish from
    // the first minute on, and 11520 = 3 x 3600 + 12 x 60. A negative time reads as zero.
    for (const auto& [seconds, text] :
         std::vector<std::pair<long, std::string>>{{0, "0 s"},
                                                   {59, "59 s"},
                                                   {60, "1 min"},
                                                   {3599, "59 min"},
                                                   {3600, "1 h 0 min"},
                                                   {11520, "3 h 12 min"},
                                                   {-5, "0 s"}}) {
        EXPECT_EQ(GameSummary::TimeText(seconds), text);
    }
}

TEST(Ending, TheFinalLevelEndsInTheCreditsWithThePlayersGame) {
    // Every level solved at its par but the last, which is played from its solution.
    TempFolder folder;
    auto session = std::make_shared<GameSession>(folder.Path());
    // The wall clock runs with the game's time, so that the visit's seconds are exact.
    engine::Engine* clockOf = nullptr;
    // The source is needed before the engine exists, so it captures the pointer by reference and
    // reports time zero until the pointer is set below. The cast turns the engine's seconds, a
    // double, into the clock's own duration.
    session->Clock().SetSource([&clockOf] {
        return engine::Clock::TimePoint{} +
               std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
                   std::chrono::duration<double>(clockOf ? clockOf->GetTime().now : 0.0));
    });
    GameAssets assets = ShippedAssets();
    assets.session = session;
    auto catalogue = std::make_shared<LevelManager>(LoadCatalogue(
        assets.contentFolder, static_cast<int>(assets.colorSchemeManager->colorSchemes.size())));
    session->SetCatalogue(catalogue);
    // Writing the bound as i + 1 leaves out the last level and also holds for an empty catalogue,
    // where size() - 1 would wrap round.
    for (std::size_t i = 0; i + 1 < catalogue->levels.size(); ++i)
        session->SaveGame().LevelCompleted(catalogue->levels[i], catalogue->levels[i].par, 20);
    const auto text = engine::ReadFile(assets.contentFolder / "levels" / "finale.toml");
    ASSERT_TRUE(text.has_value());
    LevelHarness level(*text, assets);
    clockOf = &level.engine;
    level.engine.Input().screenWidth = 1080;
    level.engine.Input().screenHeight = 1920;
    level.engine.RegisterScene(kHomeBuildIndex, "home",
                               [](engine::Scene& scene) { scene.CreateEntity("Home Marker"); });
    // Captures the assets by reference, which works because they are declared before the level and
    // so outlive its engine.
    level.engine.RegisterScene(kCreditsBuildIndex, "credits",
                               [&](engine::Scene& scene) { BuildCreditsScreen(scene, assets); });
    // One row for each of the eight moves, in playing order. The level has to come to rest after
    // each one before the next is made.
    const int solution[][4] = {{1, 2, 1, 0}, {8, 4, -1, 0}, {8, 2, 0, 1},  {1, 6, 1, 0},
                               {2, 4, 0, 1}, {7, 6, -1, 0}, {8, 6, -1, 0}, {4, 6, 0, -1}};
    for (const auto& flick : solution) {
        level.Flick(flick[0], flick[1], flick[2], flick[3]);
        ASSERT_TRUE(level.RunUntilIdle());
    }
    // Allows up to a minute of game time for what plays between the last move and the credits, and
    // goes on as soon as their scene is current.
    ASSERT_TRUE(level.engine.RunUntil(
        [&] { return level.Scene().BuildIndex() == kCreditsBuildIndex; }, 60 * 60));
    level.RunFrames(1);
    std::vector<std::string> lines;
    auto* roll = level.Scene().FindObjectOfType<CreditsRoll>();
    ASSERT_NE(roll, nullptr);
    for (auto* line : roll->GetEntity().GetComponentsInChildren<engine::UIText>())
        lines.push_back(line->text);
    ASSERT_GE(lines.size(), 5u);
    const std::string all = fmt::format("{}", fmt::join(lines, " | "));
    EXPECT_EQ(lines[0], "Your game") << all;
    EXPECT_EQ(lines[1], "121 of 121") << all;
    EXPECT_EQ(lines[3], "121") << all;  // at par, the finale's 8 moves too
    EXPECT_EQ(lines[4], "solved at par or better") << all;
    // The visit is counted once, as it was when the level was solved: the cut scene and the
    // curtain are the game's, not the player's.
    const SaveGameFile& save = session->SaveGame();
    const std::string& finale = catalogue->levels.back().guid;
    // The two fallbacks below differ on purpose: if the finale were missing from both tables, -1
    // and 0 would not compare equal and the test would still fail.
    EXPECT_GT(save.secondsToCompleteLevel.ValueOr(finale, 0), 1);
    EXPECT_EQ(save.totalSecondsOnLevel.ValueOr(finale, -1),
              save.secondsToCompleteLevel.ValueOr(finale, 0));
}

TEST(Credits, RollUpOnGameTime) {
    Credits c;
    CreditsRoll& roll = c.Roll();
    engine::RectTransform& column = *roll.content.Get();
    // The bounds are copied before the frames run, so the later reading can be compared with them.
    const engine::Bounds before = *column.ScreenRect();
    c.engine.RunFrames(60);
    const engine::Bounds after = *column.ScreenRect();
    // Sixty frames are one second, so the top edge should have risen by the speed itself, give or
    // take five percent. A new player has no summary, and the roll starts without the hold that
    // comes with one.
    EXPECT_NEAR(after.max.y - before.max.y, roll.speed, roll.speed * 0.05f);
    EXPECT_FALSE(c.AtHome());
}

TEST(Credits, ATapAnywhereOrTheBackKeyGoesHome) {
    {
        Credits c;
        Pointer finger(c.engine, true);
        finger.PressOnScreen({700, 900});
        finger.Release();
        // Releasing only starts the way home. Each block builds its own screen, because the
        // credits are gone once home has loaded.
        EXPECT_FALSE(c.AtHome()) << "the transition plays first";
        EXPECT_TRUE(c.GoesHome());
    }
    {
        Credits c;
        Pointer mouse(c.engine);
        mouse.PressOnScreen({900, 1800});  // in the title band, beside the title
        mouse.Release();
        EXPECT_TRUE(c.GoesHome());
    }
    {
        Credits c;
        Pointer keys(c.engine);
        keys.Key(engine::Key::Back);
        EXPECT_TRUE(c.GoesHome());
    }
}

TEST(CreditsRoll, LoopsFromTheBottomOrStopsAtTheEnd) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        engine::Engine engine;
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        engine::Scene& scene = engine.CurrentScene();
        engine::Entity& root = scene.CreateEntity("Canvas");
        root.AddComponent<engine::Canvas>();
        engine::Entity& viewport = scene.CreateEntity("Viewport", &root);
        viewport.AddComponent<engine::RectTransform>().Stretch(0, 0, 0, 920);  // 1000 high
        engine::Entity& text = scene.CreateEntity("Text", &viewport);
        auto& rect = text.AddComponent<engine::RectTransform>();
        rect.Place({0.5f, 1}, {0.5f, 1}, {0, 0}, {800, 600});
        auto& roll = viewport.AddComponent<CreditsRoll>();
        roll.content = engine::HandleTo(&rect);
        // The roll is told the text's height here, and it must agree with the 600 units the
        // rectangle was given. The end of the roll is reached when the offset equals it.
        roll.contentHeight = 600;
        roll.speed = 600;  // the whole text in a second
        roll.loop = loop;
        engine.RunFrames(59);
        EXPECT_NEAR(roll.Offset(), 590, 1);
        EXPECT_NEAR(rect.ScreenRect()->max.y, 1000 + 590, 1);
        // Frame 61 brings the offset to 610, ten past the text's height. A looping roll carries
        // the ten over and restarts one viewport height below, at -1000 + 10 = -990, which puts
        // the text's top 10 units above the bottom edge.
        engine.RunFrames(2);
        if (loop) {
            EXPECT_NEAR(roll.Offset(), -1000 + 10, 1) << "in again from below";
            EXPECT_NEAR(rect.ScreenRect()->max.y, 10, 1);
            EXPECT_FALSE(roll.Finished());
        } else {
            // Compared exactly, since a roll that plays once is held at the content height and
            // does not keep the overshoot of ten.
            EXPECT_EQ(roll.Offset(), 600);
            EXPECT_TRUE(roll.Finished());
            engine.RunFrames(30);
            EXPECT_EQ(roll.Offset(), 600);
        }
    }
}

}  // namespace
}  // namespace glissade::testing
