// My levels played as a player plays it, headless on the real scenes: the list from the
// data folder's files, share, copy, delete after asking, a code pasted in, played and kept,
// and a solve of one's own level counted in its results.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/GameAssets.h"
#include "content/LevelCode.h"
#include "content/MyLevels.h"
#include "editor/EditorDesk.h"
#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "flow/BuildIndex.h"
#include "flow/SceneManager.h"
#include "play/GameScenes.h"
#include "play/LevelLoading.h"
#include "progress/GameSession.h"
#include "progress/MyLevelResults.h"
#include "tests/support/Pointer.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// A level of one flick: the block slides right onto the target.
constexpr const char* kOneFlick = R"(guid = "5d1c7a8e-3b0f-4c2e-9a6d-1f2e3d4c5b6a"
name = "one-flick"
title = "One Flick"
scheme = 1
gadgets = []
par = 1
map = """
#######
#a...x#
#######
"""

[legend]
a = { block = "draggable" }
x = { pad = "target" }
)";

// Each test builds one of these: the constructor writes a single level file, starts the real
// scenes and stops on the list of my levels. Tests then tap by entity name, wait for scenes by
// build index and check both what the screen says and what Mine() finds in the folder. The
// clipboard callbacks hold this, so the object has to stay where it was built.
struct MyLevelsGame {
    MyLevelsGame()
        : session(std::make_shared<GameSession>(folder.Path(), 1)), pointer(engine, true) {
        session->Attach(engine);
        std::filesystem::create_directories(folder.Path() / "levels");
        // The file has to be there before the scene loads below, since the tests expect its row
        // from the start.
        engine::WriteFileAtomic(folder.Path() / "levels" / "one-flick.toml", kOneFlick);
        std::optional<GameAssets> loaded = LoadAssetsForCommand();
        EXPECT_TRUE(loaded);
        loaded->session = session;
        scenes = RegisterGameScenes(engine, *loaded, session, nullptr);
        EXPECT_TRUE(scenes);
        // A clipboard of the test's own.
        engine.Platform().clipboardText = [this] { return clipboard; };
        // Both directions go through the one string, so a test can read what the game copied and
        // set what the player is about to paste.
        engine.Platform().setClipboardText = [this](const std::string& text) {
            clipboard = text;
            return true;
        };
        // The screen gets its size before the scene loads; TapButton later presses at positions
        // computed on this screen.
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        engine.Input().screenDpi = 400;
        engine.LoadSceneNow(kMyLevelsBuildIndex);
        // A few frames for the scene to set itself up before a test looks at it or taps.
        engine.RunFrames(3);
    }

    int Schemes() const {
        return static_cast<int>(scenes->assets->colorSchemeManager->colorSchemes.size());
    }
    // Builds a new MyLevels over the folder at each call, so a check made after a tap keeps no
    // object from before it.
    MyLevels Mine() const { return MyLevels(folder.Path(), Schemes()); }
    int Scene() { return engine.CurrentScene().BuildIndex(); }
    // A missing entity and one without a UIText both give an empty string, so a search for some
    // words in it fails as an expectation instead of crashing on a null pointer.
    std::string Text(const std::string& entity) {
        engine::Entity* e = engine.CurrentScene().Find(entity);
        return e && e->GetComponent<engine::UIText>() ? e->GetComponent<engine::UIText>()->text
                                                      : "";
    }
    // False for an entity that does not exist as well as for one that is inactive, itself or
    // through a parent.
    bool Shown(const std::string& entity) {
        engine::Entity* e = engine.CurrentScene().Find(entity);
        return e && e->ActiveInHierarchy();
    }
    // Taps the middle of the button as a finger would, so the press goes through the game's own
    // input. An ASSERT in here leaves only this helper: the test is marked as failed but goes on
    // with its next line.
    void TapButton(const std::string& name) {
        engine::Entity* entity = engine.CurrentScene().Find(name);
        ASSERT_TRUE(entity) << name;
        ASSERT_TRUE(entity->ActiveInHierarchy()) << name;
        const auto rect = entity->GetComponent<engine::RectTransform>()->ScreenRect();
        ASSERT_TRUE(rect) << name;
        pointer.PressOnScreen(rect->Center());
        pointer.Release();
    }
    // Waits for the scene to be the one asked for, up to the limit of 600. When the list is
    // expected while the list is already the current scene, as after a copy or a delete, the
    // condition can hold from the start, and the 60 frames afterwards are then the wait that
    // counts.
    void WaitFor(int buildIndex) {
        ASSERT_TRUE(engine.RunUntil([&] { return Scene() == buildIndex; }, 600)) << buildIndex;
        engine.RunFrames(60);  // the way in fades out
    }
    // Flicks the level's block (at the square's world centre) to the right and waits for
    // the solve, then leaves through the completion dialog.
    void SolveByFlickingRight(engine::Vec2 block) {
        // Needs the level's scene to be the current one already, so a WaitFor comes before this
        // call.
        SceneManager* level = engine.CurrentScene().FindObjectOfType<SceneManager>();
        ASSERT_TRUE(level);
        pointer.Press(block);
        // The pointer moves one and a half units to the right between press and release, which
        // makes it a flick and not a tap.
        pointer.MoveTo(block + engine::Vec2{1.5f, 0});
        pointer.Release();
        ASSERT_TRUE(engine.RunUntil([&] { return level->Completed(); }, 600));
        // The button may not exist yet when the level counts as completed, so its coming is waited
        // for as well. Being found is not enough for a tap: TapButton also wants it active, and
        // the 90 frames give the dialog time for that.
        ASSERT_TRUE(engine.RunUntil(
            [&] { return engine.CurrentScene().Find("Menu Button") != nullptr; }, 600));
        engine.RunFrames(90);
        TapButton("Menu Button");
    }

    // The order of these members matters. The session is built from the folder's path and the
    // pointer from the engine, so each comes after what it needs; destruction runs the other way,
    // and the folder goes last, after the session and the engine that work with it.
    TempFolder folder;
    std::shared_ptr<GameSession> session;
    engine::Engine engine;
    std::optional<GameScenes> scenes;
    Pointer pointer;
    std::string clipboard;
};

TEST(MyLevelsScene, ShareShowsTheCodeAndPutsItOnTheClipboard) {
    MyLevelsGame game;
    // The label of the rename button is the row's own text: title, par and, once solved, the best
    // result.
    EXPECT_NE(game.Text("Rename Button").find("One Flick"), std::string::npos);
    EXPECT_NE(game.Text("Rename Button").find("Par 1"), std::string::npos);
    EXPECT_FALSE(game.Shown("Share Dialog"));
    game.TapButton("Share Button");
    ASSERT_TRUE(game.Shown("Share Dialog"));
    // The expected code is encoded here from the level in the folder, not read off the screen, so
    // the dialog and the clipboard are both held against the same independent value.
    const std::string code =
        EncodeLevelCode(*game.Mine().Find("5d1c7a8e-3b0f-4c2e-9a6d-1f2e3d4c5b6a"));
    // The search starts at the dialog and goes down from there, because the keep dialog has a
    // Panel and a Text of the same names.
    std::string shown = game.engine.CurrentScene()
                            .Find("Share Dialog")
                            ->FindChild("Panel")
                            ->FindChild("Text")
                            ->GetComponent<engine::UIText>()
                            ->text;
    // In lines, so that it stays large enough to read.
    std::erase(shown, '\n');
    EXPECT_NE(shown.find(code), std::string::npos) << shown;
    game.TapButton("Copy Button");
    // Equality, not a search: the clipboard gets the bare code, without the line breaks or any
    // other words of the dialog.
    EXPECT_EQ(game.clipboard, code);
    game.TapButton("Done Button");
    EXPECT_FALSE(game.Shown("Share Dialog"));
}

TEST(MyLevelsScene, CopyMakesASecondLevelAndDeleteAsksFirst) {
    MyLevelsGame game;
    game.TapButton("Copy Level Button");
    game.WaitFor(kMyLevelsBuildIndex);
    // The level written by the constructor and its copy.
    EXPECT_EQ(game.Mine().List().levels.size(), 2u);
    EXPECT_NE(game.Text("Notice").find("One Flick (copy)"), std::string::npos);

    game.TapButton("Delete Button");  // the first row's
    ASSERT_TRUE(game.Shown("Delete Dialog"));
    game.TapButton("Cancel Button");
    EXPECT_FALSE(game.Shown("Delete Dialog"));
    // Cancelling closes the dialog and both levels are still there; only the confirmation below
    // takes one away.
    EXPECT_EQ(game.Mine().List().levels.size(), 2u);
    game.TapButton("Delete Button");
    game.TapButton("Confirm Delete Button");
    game.WaitFor(kMyLevelsBuildIndex);
    EXPECT_EQ(game.Mine().List().levels.size(), 1u);
    EXPECT_NE(game.Text("Notice").find("is deleted"), std::string::npos);
}

TEST(MyLevelsScene, PlayingOnesOwnLevelCountsInItsResultsAndNotInTheSaveGame) {
    MyLevelsGame game;
    game.TapButton("Play Button");
    game.WaitFor(kOwnLevelBuildIndex);
    // The block a stands in column 1 of the middle row, the second of three, so with squares one
    // unit wide its centre is at 1.5, 1.5. From there it slides over the three free squares to the
    // target in column 5.
    game.SolveByFlickingRight({1.5f, 1.5f});
    game.WaitFor(kMyLevelsBuildIndex);
    const auto result = game.session->MyResults().Of("5d1c7a8e-3b0f-4c2e-9a6d-1f2e3d4c5b6a");
    ASSERT_TRUE(result);
    // One solve with one flick: one completion, and a best of 1, which equals the level's par.
    EXPECT_EQ(result->completions, 1);
    EXPECT_EQ(result->best, 1);
    EXPECT_NE(game.Text("Rename Button").find("best 1"), std::string::npos);
    // The start of the guid is enough to show that no entry for this level got into the save
    // game's text.
    EXPECT_EQ(game.session->SaveGame().CSV().find("5d1c7a8e"), std::string::npos);
}

TEST(MyLevelsScene, APastedCodeIsPlayedThenOfferedToBeKept) {
    MyLevelsGame game;
    // A friend's level: the same board under another guid and title.
    LevelData friends = *game.Mine().Find("5d1c7a8e-3b0f-4c2e-9a6d-1f2e3d4c5b6a");
    friends.reference.levelTitle = "From A Friend";
    friends.reference.levelName = "from-a-friend";
    // The code comes as people paste it, inside a link and with spaces around it, and the import
    // has to find it in there.
    game.clipboard = "  https://example.invalid/glissade/#level=" + EncodeLevelCode(friends) + " ";
    game.TapButton("Import Button");
    game.WaitFor(kOwnLevelBuildIndex);
    game.SolveByFlickingRight({1.5f, 1.5f});
    game.WaitFor(kMyLevelsBuildIndex);
    // The offer to keep comes on the way back to the list, after the level was played.
    ASSERT_TRUE(game.Shown("Keep Dialog"));
    EXPECT_NE(game.engine.CurrentScene()
                  .Find("Keep Dialog")
                  ->FindChild("Panel")
                  ->FindChild("Text")
                  ->GetComponent<engine::UIText>()
                  ->text.find("From A Friend"),
              std::string::npos);
    game.TapButton("Keep Button");
    game.WaitFor(kMyLevelsBuildIndex);
    EXPECT_FALSE(game.Shown("Keep Dialog"));
    // The player's own level and the kept one, side by side.
    EXPECT_EQ(game.Mine().List().levels.size(), 2u);
    EXPECT_NE(game.Text("Notice").find("From A Friend is kept"), std::string::npos);
}

TEST(MyLevelsScene, ATapOnTheTitleRenamesTheLevelFromTheKeyboard) {
    MyLevelsGame game;
    game.TapButton("Rename Button");
    ASSERT_TRUE(game.Shown("Rename Dialog"));
    // The bar at the end is the text cursor the field draws, not a part of the title.
    EXPECT_EQ(game.Text("Field"), "One Flick|");
    // Backspace five times, then a new word, as the keyboard gives them.
    for (int i = 0; i < 5; ++i)
        game.pointer.Key(engine::Key::EraseBack);
    // Five erased characters leave "One " with its space, so the typed words complete "One Step
    // Ahead". The literal is in two pieces because a hex escape takes all the hex digits after it,
    // and the A of Ahead is one.
    game.engine.Input().typed = "Step \x01" "Ahead";  // a control character is left out
    game.engine.RunFrames(1);
    game.engine.Input().BeginFrame();  // as the platform starts the next frame
    EXPECT_EQ(game.Text("Field"), "One Step Ahead|");
    game.TapButton("Confirm Rename Button");
    game.WaitFor(kMyLevelsBuildIndex);
    const auto renamed = game.Mine().Find("5d1c7a8e-3b0f-4c2e-9a6d-1f2e3d4c5b6a");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->reference.levelTitle, "One Step Ahead");
    EXPECT_NE(game.Text("Rename Button").find("One Step Ahead"), std::string::npos);

    // A title of nothing is refused, and the level keeps its own.
    game.TapButton("Rename Button");
    // The title has 14 characters, so 20 presses empty the field and the last six fall on an empty
    // one.
    for (int i = 0; i < 20; ++i)
        game.pointer.Key(engine::Key::EraseBack);
    game.TapButton("Confirm Rename Button");
    // A refused title leaves the dialog open, so it has to be cancelled before the stored title is
    // looked at.
    EXPECT_TRUE(game.Shown("Rename Dialog"));
    game.TapButton("Cancel Rename Button");
    EXPECT_FALSE(game.Shown("Rename Dialog"));
    EXPECT_EQ(game.Mine().Find("5d1c7a8e-3b0f-4c2e-9a6d-1f2e3d4c5b6a")->reference.levelTitle,
              "One Step Ahead");
}

TEST(MyLevelsScene, ABrokenCodeIsToldAndChangesNothing) {
    MyLevelsGame game;
    // Three kinds of wrong text: a short one, plain words and a very long one. Each has to leave
    // the game on the list, which is also where the next pass needs it for its tap.
    for (const std::string& pasted :
         {std::string("1AAAA"), std::string("hello there"), std::string(5000, 'A')}) {
        game.clipboard = pasted;
        game.TapButton("Import Button");
        game.engine.RunFrames(2);
        EXPECT_EQ(game.Scene(), kMyLevelsBuildIndex) << pasted.substr(0, 20);
        EXPECT_NE(game.Text("Notice").find("That is no level"), std::string::npos)
            << game.Text("Notice");
    }
    // None of the three attempts stored a level.
    EXPECT_EQ(game.Mine().List().levels.size(), 1u);
    // An empty clipboard is no broken code: the notice tells the player to copy one first.
    game.clipboard.clear();
    game.TapButton("Import Button");
    EXPECT_NE(game.Text("Notice").find("Copy a level's code"), std::string::npos);
}

}  // namespace
}  // namespace glissade::testing
