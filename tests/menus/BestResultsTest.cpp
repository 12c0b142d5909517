// The player's best results, from real solves in real level scenes to the completion
// dialog, the bests file, the home screen's tiles and Continue, and the progress screen.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/pictures/BadgePictures.h"
#include "content/screens/HomeScreen.h"
#include "content/screens/ProgressScreen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/ui/UIButton.h"
#include "flow/LevelCompletionDialog.h"
#include "flow/LevelControls.h"
#include "menus/MainMenu.h"
#include "menus/ProgressSummary.h"
#include "menus/SceneMenuFull.h"
#include "menus/SceneMenuIcon.h"
#include "progress/GameSession.h"
#include "progress/PlayerBests.h"
#include "tests/menus/TestCatalogue.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// A strip level: the block a, four squares, the target x. A flick right solves it; each
// flick left first (into the wall) is one more move.
std::string StripLevel(const std::string& guid, int par) {
    std::string text = LevelText("#######\n#a...x#\n#######\n",
                                 "a = { block = \"draggable\" }\nx = { pad = \"target\" }");
    text.replace(text.find("guid = \"test\""), 13, "guid = \"" + guid + "\"");
    if (par > 0)
        text.insert(text.find("gadgets"), fmt::format("par = {}\n", par));
    return text;
}

// What the dialog said after a solve.
struct Solved {
    std::string movesLine;
    std::string bestLine;
    std::string parLine;  // the controls' "Par N" under the title, "" when hidden
};

// One player's data folder and session, in which levels are solved in real scenes.
struct Player {
    explicit Player(std::filesystem::path dataFolder = {}) {
        session = std::make_shared<GameSession>(dataFolder.empty() ? folder.Path() : dataFolder);
        assets = ShippedAssets();
        assets.session = session;
    }

    // Plays the level `extra` flicks into the wall and then the solving flick.
    Solved Solve(const std::string& guid, int par, int extra) {
        LevelHarness level(StripLevel(guid, par), assets);
        const auto* controls = level.Scene().FindObjectOfType<LevelControls>();
        Solved out;
        if (controls && controls->parLine.Get() &&
            controls->parLine.Get()->GetEntity().ActiveInHierarchy())
            out.parLine = controls->parLine.Get()->text;
        for (int i = 0; i <= extra; ++i) {
            const int column = level.SquareOf(*level.Scene().FindObjectOfType<Block>()).column;
            level.Flick(column, 1, i < extra ? -1 : 1, 0);
            EXPECT_TRUE(level.RunUntilIdle());
            level.RunFrames(1);
        }
        level.RunFrames(3);
        const auto* dialog = level.Scene().FindObjectOfType<LevelCompletionDialog>();
        EXPECT_TRUE(dialog && dialog->GetEntity().ActiveInHierarchy());
        if (!dialog)
            return out;
        out.movesLine = dialog->MovesLine.Get()->text;
        out.bestLine = dialog->BestLine.Get()->text;
        return out;
    }

    // The catalogue of these levels (as the level files give them), in this order.
    void UseCatalogue(const std::vector<std::pair<std::string, int>>& levels) {
        auto catalogue = std::make_shared<LevelManager>();
        for (const auto& [guid, par] : levels) {
            SceneReference reference =
                ParseLevel(StripLevel(guid, par), "test.toml", 6, LevelUse::RuleBoard).reference;
            reference.levelName = guid;
            reference.levelSceneBuildIndex = 6 + static_cast<int>(catalogue->levels.size());
            catalogue->levels.push_back(reference);
        }
        session->SetCatalogue(catalogue);
    }

    std::string FileText() const {
        return engine::ReadFile(session->DataFolder() / PlayerBests::kFileName).value_or("");
    }

    TempFolder folder;
    std::shared_ptr<GameSession> session;
    GameAssets assets;
};

// The real home screen over the session's catalogue; the levels are plain scenes that
// hold an entity named after the level.
struct HomeScreen {
    explicit HomeScreen(Player& player) : assets(player.assets) {
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        engine.RegisterScene(kHomeBuildIndex, "home",
                             [this](engine::Scene& scene) { BuildHomeScreen(scene, assets); });
        for (const SceneReference& level : assets.session->Catalogue().levels)
            engine.RegisterScene(level.levelSceneBuildIndex, level.levelName,
                                 [](engine::Scene& scene) { scene.CreateEntity("Level"); });
        engine.LoadSceneNow(kHomeBuildIndex);
        engine.RunFrames(2);
    }
    SceneMenuIcon& Tile(std::size_t i) {
        return *engine.CurrentScene().FindObjectOfType<SceneMenuFull>()->icons.at(i).Get();
    }
    // The tile's best as shown ("" when hidden), and whether its par mark shows.
    std::string BestOf(std::size_t i) {
        const SceneMenuIcon& tile = Tile(i);
        const engine::UIText* text = tile.BestText.Get();
        return text && text->GetEntity().ActiveInHierarchy() ? text->text : "";
    }
    bool MarkedAtPar(std::size_t i) {
        const engine::UIImage* mark = Tile(i).ParMark.Get();
        return mark && mark->GetEntity().ActiveInHierarchy() && mark->picture == kParMarkPicture;
    }
    // Taps Continue and gives the scene it leads to.
    std::string Continue() {
        engine.CurrentScene().Find("Continue Button")->GetComponent<engine::UIButton>()->Activate();
        engine.RunFrames(150);  // the transition, then the level
        return engine.CurrentScene().Name();
    }

    GameAssets assets;
    engine::Engine engine;
};

TEST(BestResults, EachSolveCanLowerTheBestAndTheDialogSaysItUnderTheMovesLine) {
    Player player;
    // The controls show the par under the title while playing; a level without one shows
    // nothing there.
    const Solved first = player.Solve("strip", 1, 2);
    EXPECT_EQ(first.parLine, "Par 1");
    EXPECT_EQ(first.movesLine, "Solved in 3 moves (par 1)");
    EXPECT_EQ(first.bestLine, "Best 3 - par 1");
    EXPECT_EQ(player.session->Bests().Best("strip"), 3);

    const Solved better = player.Solve("strip", 1, 0);
    EXPECT_EQ(better.movesLine, "Solved in 1 move (par 1)");
    EXPECT_EQ(better.bestLine, "Best 1 - par 1");

    // A worse solve leaves the best where it was, in the dialog and in the file.
    const Solved worse = player.Solve("strip", 1, 1);
    EXPECT_EQ(worse.movesLine, "Solved in 2 moves (par 1)");
    EXPECT_EQ(worse.bestLine, "Best 1 - par 1");
    const nlohmann::json file = nlohmann::json::parse(player.FileText());
    EXPECT_EQ(file["bests"]["strip"], 1);
    EXPECT_EQ(file["last"], "strip");

    const Solved noPar = player.Solve("no-par", 0, 1);
    EXPECT_EQ(noPar.parLine, "");
    EXPECT_EQ(noPar.movesLine, "Solved in 2 moves");
    EXPECT_EQ(noPar.bestLine, "Best 2");

    // The save game is the save game: the first completion's moves stay there as before.
    EXPECT_EQ(player.session->SaveGame().movesToCompleteLevel.ValueOr("strip", 0), 3);
}

// Solved levels show their best on the home screen's tile, with the par mark for a best at
// or under par, and keep showing it in a new session of the same data folder.
TEST(BestResults, TilesShowTheBestAndMarkItAtParAcrossSessions) {
    Player player;
    player.Solve("at-par", 1, 0);
    player.Solve("over-par", 1, 2);
    player.Solve("no-par", 0, 0);
    const std::vector<std::pair<std::string, int>> levels = {
        {"at-par", 1}, {"over-par", 1}, {"no-par", 0}, {"unsolved", 1}};
    player.UseCatalogue(levels);
    {
        HomeScreen home(player);
        EXPECT_EQ(home.BestOf(0), "Best 1");
        EXPECT_TRUE(home.MarkedAtPar(0));
        EXPECT_EQ(home.BestOf(1), "Best 3");
        EXPECT_FALSE(home.MarkedAtPar(1));
        EXPECT_EQ(home.BestOf(2), "Best 1");  // a level without a par is never at par
        EXPECT_FALSE(home.MarkedAtPar(2));
        EXPECT_EQ(home.BestOf(3), "");
        EXPECT_FALSE(home.MarkedAtPar(3));
        EXPECT_EQ(player.session->Bests().LevelsAtPar(player.session->Catalogue().levels), 1);
    }

    // The same data folder in a new session: the file is read back, the tiles are the same.
    Player again(player.folder.Path());
    again.UseCatalogue(levels);
    HomeScreen home(again);
    EXPECT_EQ(home.BestOf(0), "Best 1");
    EXPECT_TRUE(home.MarkedAtPar(0));
    EXPECT_EQ(home.BestOf(1), "Best 3");
    EXPECT_EQ(again.session->Bests().LastCompleted(), "no-par");
}

// The one damaged bests file kept aside in `folder`: "bests.json.damaged-<date>".
std::filesystem::path KeptAside(const std::filesystem::path& folder) {
    const auto found = FilesStartingWith(folder, "bests.json.damaged-");
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? folder / "none" : found.front();
}

// A damaged bests file is said in the log and kept aside under a dated name, so that the
// results in it are not lost; play goes on without bests, and the next solve writes a new
// file.
TEST(BestResults, ADamagedFileIsKeptAsideAndTheNextSolveWritesANewOne) {
    for (const std::string& damaged :
         {std::string("{\"bests\": {\"strip\": 2"), std::string("[1, 2, 3]\n"),
          std::string("{\"bests\": {\"strip\": \"two\"}}"),
          std::string("{\"bests\": {\"strip\": -4}}"), std::string("\xff\xfe\x00junk", 7)}) {
        SCOPED_TRACE(damaged);
        TempFolder folder;
        const auto file = folder.Path() / PlayerBests::kFileName;
        engine::WriteFileAtomic(file, damaged);
        std::vector<std::string> warnings;
        {
            const engine::log::Capture capture(
                [&](engine::log::Level level, std::string_view line) {
                    if (level == engine::log::Level::Warning)
                        warnings.emplace_back(line);
                });
            Player player(folder.Path());
            EXPECT_FALSE(player.session->Bests().Best("strip").has_value());
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("bests.json is unreadable"), std::string::npos)
                << warnings[0];
            const std::filesystem::path aside = KeptAside(folder.Path());
            EXPECT_NE(warnings[0].find(aside.filename().string()), std::string::npos)
                << warnings[0];
            EXPECT_EQ(engine::ReadFile(aside), damaged);
            EXPECT_FALSE(std::filesystem::exists(file));

            EXPECT_EQ(player.Solve("strip", 1, 1).bestLine, "Best 2 - par 1");
        }
        EXPECT_EQ(engine::ReadFile(KeptAside(folder.Path())), damaged);
        EXPECT_EQ(Player(folder.Path()).session->Bests().Best("strip"), 2);
    }
}

// A bests path that is no regular file is left alone: play goes on, a solve says in the log
// that its best could not be saved, and the folder is still a folder.
TEST(BestResults, ABestsPathThatIsAFolderIsNeverReplaced) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / PlayerBests::kFileName);
    std::vector<std::string> errors;
    const engine::log::Capture capture([&](engine::log::Level level, std::string_view line) {
        if (level == engine::log::Level::Error)
            errors.emplace_back(line);
    });
    Player player(folder.Path());
    const Solved solved = player.Solve("strip", 1, 0);
    EXPECT_EQ(solved.movesLine, "Solved in 1 move (par 1)");
    EXPECT_EQ(solved.bestLine, "Best 1 - par 1");  // kept for the session all the same
    EXPECT_TRUE(player.session->SaveGame().IsLevelCompleted(
        ParseLevel(StripLevel("strip", 1), "t.toml", 6, LevelUse::RuleBoard).reference));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("best result"), std::string::npos) << errors[0];
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / PlayerBests::kFileName));
}

// Continue plays the first open level not yet solved, in play order; once every open level
// is solved, the one played last.
TEST(BestResults, ContinuePlaysTheNextLevelToSolveOrTheLastPlayed) {
    struct Case {
        const char* player;
        std::vector<int> solved;
        std::optional<int> lockedByGadget;  // a level that needs a gadget of 10 stars
        std::optional<int> lastSolved;      // the bests file's last level
        std::optional<int> playedThisRun;
        const char* opens;
    };
    const std::vector<Case> cases = {
        {"a new player", {}, {}, {}, {}, "level-0"},
        {"mid-game", {0, 1, 2, 3}, {}, {}, {}, "level-4"},
        {"mid-game with a level skipped", {0, 1, 3}, {}, {}, {}, "level-2"},
        {"mid-game, the next level locked", {0, 1, 2}, 3, {}, {}, "level-4"},
        {"all solved, the last solved known", {0, 1, 2, 3, 4, 5}, {}, 2, {}, "level-2"},
        {"all solved, one replayed in this run", {0, 1, 2, 3, 4, 5}, {}, 2, 4, "level-4"},
        {"all solved from an older game, nothing known", {0, 1, 2, 3, 4, 5}, {}, {}, {}, "level-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        Player player;
        auto catalogue = TestCatalogue(6, {10});
        if (c.lockedByGadget)
            catalogue->levels[static_cast<std::size_t>(*c.lockedByGadget)].puzzleGadgets = {
                static_cast<PuzzleGadget>(0)};
        SolveInSession(*player.session, catalogue, c.solved);
        if (c.lastSolved)
            player.session->Bests().RecordCompletion(fmt::format("level-{}", *c.lastSolved), 5);
        if (c.playedThisRun)
            player.session->LevelPlayed(fmt::format("level-{}", *c.playedThisRun));
        HomeScreen home(player);
        EXPECT_EQ(home.Continue(), c.opens);
    }
}

// The progress screen counts the levels solved at par, of those that have a par.
TEST(BestResults, TheProgressScreenCountsTheLevelsSolvedAtPar) {
    Player player;
    player.Solve("a", 1, 0);
    player.Solve("b", 1, 1);
    player.Solve("c", 2, 0);
    player.Solve("d", 0, 0);
    player.UseCatalogue({{"a", 1}, {"b", 1}, {"c", 2}, {"d", 0}, {"e", 3}});
    engine::Engine engine;
    engine.Input().screenWidth = 1080;
    engine.Input().screenHeight = 1920;
    engine.RegisterScene(kProgressBuildIndex, "progress",
                         [&](engine::Scene& scene) { BuildProgressScreen(scene, player.assets); });
    engine.LoadSceneNow(kProgressBuildIndex);
    engine.RunFrames(2);
    const auto* summary = engine.CurrentScene().FindObjectOfType<ProgressSummary>();
    ASSERT_NE(summary, nullptr);
    ASSERT_NE(summary->AtParRow().Get(), nullptr);
    // a and c at par; b over; d has none; e unsolved: 2 of the 4 levels with a par.
    EXPECT_EQ(summary->AtParRow().Get()->Text.Get()->text, "At par 2/4");
    EXPECT_EQ(summary->AtParRow().Get()->Icon.Get()->picture, kParMarkPicture);
}

}  // namespace
}  // namespace glissade::testing
