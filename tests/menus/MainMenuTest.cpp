/*
 * Runs the menu's buttons as a player would, through the reset and settings screens of the
 * MenuScreens fixture, and checks what they leave in the session, on disk and with the platform's
 * link opener. Going home takes a second of transition, while the other screens open within a
 * frame or so of the tap. Results are often checked twice, in the live session and in a copy
 * loaded from its files, because a reset has to reach the disk before home opens. The last two
 * tests call MainMenu directly, without a screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/GameAssets.h"
#include "flow/BuildIndex.h"
#include "progress/SaveGameFile.h"
#include "progress/SavedSettings.h"
#include "tests/menus/MenuScreenFixture.h"

namespace glissade::testing {
namespace {

// Makes a new reference on each call with just a guid and a name. The tests pass such fresh copies
// for the same level, which works because progress is kept by guid.
SceneReference Level(const char* guid) {
    SceneReference level;
    level.guid = guid;
    level.levelName = std::string("Level ") + guid;
    return level;
}

// Frames until just before the way home loads the home screen, then the one that does.
void ExpectHomeAfterOneSecond(MenuScreens& screens, int from) {
    // A second is 60 frames, so the load has to fall in the three frames after the 58th: any
    // earlier fails the first check, any later the second.
    screens.engine.RunFrames(58);
    EXPECT_EQ(screens.OpenIndex(), from) << "the home screen opened before the transition";
    screens.engine.RunFrames(3);
    EXPECT_EQ(screens.OpenIndex(), kHomeBuildIndex);
    EXPECT_NE(screens.engine.CurrentScene().Find("Home Marker"), nullptr);
}

TEST(MainMenu, ResetClearsEveryCompletionWithANewPlayerKeepsTheSettingsAndGoesHomeAfterASecond) {
    MenuScreens screens;
    auto catalogue = std::make_shared<LevelManager>();
    catalogue->levels = {Level("a"), Level("b"), Level("c")};
    screens.session->SetCatalogue(catalogue);
    // Held by reference, so the checks after the tap read the very object that was reset. The user
    // id is copied into a string, since the reset replaces it.
    SaveGameFile& game = screens.session->SaveGame();
    game.LevelStarted(Level("a"));
    game.LevelCompleted(Level("a"), 12, 30);
    game.LevelCompleted(Level("b"), 7, 9);
    const std::string oldUser = game.userID;
    screens.session->SaveSettings({false, true});

    // With a and b completed, c is open. Without this check, finding c locked after the reset
    // would prove nothing.
    ASSERT_EQ(screens.session->LevelStateFor(Level("c")), LevelState::Available);

    screens.Open(kResetBuildIndex);
    screens.Tap("Reset Button");

    EXPECT_EQ(game.LevelsCompleted(), 0);
    EXPECT_FALSE(game.IsLevelCompleted(Level("a")));
    EXPECT_NE(game.userID, oldUser);
    EXPECT_EQ(game.userID.size(), 36u);
    // Only the first level is open again.
    EXPECT_EQ(screens.session->LevelStateFor(Level("a")), LevelState::Available);
    EXPECT_EQ(screens.session->LevelStateFor(Level("b")), LevelState::Locked);
    EXPECT_EQ(screens.session->LevelStateFor(Level("c")), LevelState::Locked);
    // On disk at once, before the home screen opens.
    const SaveGameFile stored = SaveGameFile::Load(game.SaveLocation());
    EXPECT_EQ(stored.LevelsCompleted(), 0);
    EXPECT_EQ(stored.userID, game.userID);
    EXPECT_EQ(SavedSettings::Load(screens.folder.Path() / SavedSettings::kFileName),
              (UserSettings{false, true}));
    EXPECT_FALSE(screens.session->Settings().SoundOn);

    ExpectHomeAfterOneSecond(screens, kResetBuildIndex);
    // A second session over the same folder stands for the next start of the game: progress is
    // still empty and sound still off.
    GameSession nextRun(screens.folder.Path());
    EXPECT_EQ(nextRun.SaveGame().LevelsCompleted(), 0);
    EXPECT_FALSE(nextRun.Settings().SoundOn);
}

TEST(MainMenu, CancelAndTheBackKeyOnTheResetScreenGoHomeWithTheGameAsItWas) {
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "cancel");
        MenuScreens screens;
        screens.session->SaveGame().LevelCompleted(Level("a"), 3, 4);
        const std::string user = screens.session->SaveGame().userID;
        screens.Open(kResetBuildIndex);
        if (backKey)
            screens.pointer.Key(engine::Key::Back);
        else
            screens.Tap("Cancel Button");
        ExpectHomeAfterOneSecond(screens, kResetBuildIndex);
        EXPECT_EQ(screens.session->SaveGame().LevelsCompleted(), 1);
        // The user id changes with a reset, so finding the old one in the file shows that leaving
        // the screen reset nothing.
        EXPECT_EQ(SaveGameFile::Load(screens.session->SaveGame().SaveLocation()).userID, user);
    }
}

TEST(MainMenu, TheSettingsButtonsOpenTheMakersLinksFromTheDataFileAndTheScreens) {
    MenuScreens screens;
    const MakerLinks links = LoadMakerLinks(DefaultContentFolder() / "links.toml");
    screens.Open(kSettingsBuildIndex);

    screens.Tap("Follow Us Button");
    screens.Tap("Support Button");
    // Has to hold before the two entries are read by index. The order is that of the taps.
    ASSERT_EQ(screens.opened.size(), 2u);
    EXPECT_EQ(screens.opened[0], links.instagramPage);
    EXPECT_EQ(screens.opened[1], "mailto:" + links.supportAddress + "?subject=Support");
    EXPECT_EQ(screens.OpenIndex(), kSettingsBuildIndex);

    screens.Tap("Credits Button");
    // One more frame after the tap is enough here; unlike the way home, these buttons have no
    // second of transition.
    screens.pointer.Frame();
    EXPECT_EQ(screens.OpenIndex(), kCreditsBuildIndex);

    screens.Open(kSettingsBuildIndex);
    screens.Tap("Reset Game Button");
    screens.pointer.Frame();
    EXPECT_EQ(screens.OpenIndex(), kResetBuildIndex);
    EXPECT_EQ(screens.session->SaveGame().LevelsCompleted(), 0);
    // Still the two links from before: moving between screens opens none.
    EXPECT_EQ(screens.opened.size(), 2u);
}

TEST(MainMenu, TheSupportLinkIsAMailToTheAddressWithTheSubjectSupport) {
    EXPECT_EQ(MainMenu::SupportMailLink("help@example.com"),
              "mailto:help@example.com?subject=Support");
}

TEST(MainMenu, WithoutLinksOrALinkOpenerTheLinkButtonsDoNothing) {
    engine::Engine engine;
    auto& menu = engine.CurrentScene().CreateEntity("Menu").AddComponent<MainMenu>();
    int opened = 0;
    // The opener works, but the menu has not been given any links, so it must not be called at
    // all.
    engine.Platform().openUrl = [&](const std::string&) { return ++opened > 0; };
    menu.GoToInstagram();
    menu.GoToSupportEmail();
    EXPECT_EQ(opened, 0);

    menu.links = std::make_shared<const MakerLinks>(MakerLinks{"https://example.com/m", "m@x.org"});
    // Now the other half is absent: links but no opener. Calling an empty std::function throws, so
    // the menu has to test it first.
    engine.Platform().openUrl = nullptr;  // headless: no browser, no mail program
    menu.GoToInstagram();
    menu.GoToSupportEmail();
    // A missing scene is a warning, not a crash.
    menu.GoToProgressMenu();
    // A scene change would take effect by this frame. No progress scene is registered, so the
    // current scene and its menu must still be there.
    engine.RunFrame(engine::Time::kHeadlessFrame);
    EXPECT_NE(engine.CurrentScene().Find("Menu"), nullptr);
}

}  // namespace
}  // namespace glissade::testing
