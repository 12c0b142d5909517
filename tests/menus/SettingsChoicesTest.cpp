// The settings screen's choices kept in the player's preferences (statistics, colours),
// and the notice of a link the device could not open.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/LevelSceneBuilder.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIText.h"
#include "flow/BuildIndex.h"
#include "menus/ColourSchemeUI.h"
#include "menus/InstallUI.h"
#include "menus/LinkNotice.h"
#include "menus/StatisticsUI.h"
#include "menus/VibrationUI.h"
#include "progress/PlayerPreferences.h"
#include "progress/SavedSettings.h"
#include "tests/menus/MenuScreenFixture.h"
#include "tests/support/LevelHarness.h"
#include "theme/IColorSchemeSource.h"

namespace glissade::testing {
namespace {

std::string Caption(MenuScreens& screens, const char* button) {
    engine::Entity* caption = screens.Find(button).FindChild("Caption");
    return caption ? caption->GetComponent<engine::UIText>()->text : "";
}

// Taps a settings button and lets the screen open again where the tap reloads it.
void TapAndSettle(MenuScreens& screens, const char* button) {
    screens.Tap(button);
    screens.engine.RunFrames(2);
}

std::vector<std::string> SchemeNames() {
    std::vector<std::string> names;
    for (const ColorScheme& s : ShippedAssets().colorSchemeManager->colorSchemes)
        names.push_back(s.Name);
    return names;
}

TEST(SettingsChoices, TheStatisticsAndColourChoicesAreKeptForTheNextSessionBesideTheSettings) {
    TempFolder data;
    // Sound off in the settings file of old: its bytes must stay as they are.
    SavedSettings::Write(data.Path() / SavedSettings::kFileName, {false, true});
    const auto settingsBefore = engine::ReadFile(data.Path() / SavedSettings::kFileName);
    const std::vector<std::string> names = SchemeNames();
    ASSERT_GE(names.size(), 2u);
    {
        MenuScreens screens(data.Path());
        screens.Open(kSettingsBuildIndex);
        EXPECT_EQ(Caption(screens, "Statistics Button"), StatisticsUI::kSharingCaption);
        EXPECT_EQ(Caption(screens, "Colours Button"), ColourSchemeUI::kOwnSchemesCaption);
        TapAndSettle(screens, "Statistics Button");
        EXPECT_EQ(Caption(screens, "Statistics Button"), StatisticsUI::kNotSharingCaption);
        TapAndSettle(screens, "Colours Button");
        TapAndSettle(screens, "Colours Button");
        EXPECT_EQ(Caption(screens, "Colours Button"), "Colours: all in " + names[1]);
        // The screen itself now wears the scheme chosen.
        EXPECT_EQ(SceneColorScheme(screens.engine.CurrentScene())->Name, names[1]);
    }
    EXPECT_EQ(engine::ReadFile(data.Path() / SavedSettings::kFileName), settingsBefore);
    const PlayerPreferences saved = PreferencesFile::Load(data.Path() / PreferencesFile::kFileName);
    EXPECT_FALSE(saved.shareStatistics);
    EXPECT_EQ(saved.colourScheme, names[1]);

    // The next run opens with them, and the sound setting is as it was.
    MenuScreens next(data.Path());
    next.Open(kSettingsBuildIndex);
    EXPECT_EQ(Caption(next, "Statistics Button"), StatisticsUI::kNotSharingCaption);
    EXPECT_EQ(Caption(next, "Colours Button"), "Colours: all in " + names[1]);
    EXPECT_EQ(Caption(next, "Sound Button"), "Sound is Off");
    // On through every scheme and back to each level's own, sharing back on.
    for (std::size_t i = 2; i < names.size(); ++i) {
        TapAndSettle(next, "Colours Button");
        EXPECT_EQ(Caption(next, "Colours Button"), "Colours: all in " + names[i]);
    }
    TapAndSettle(next, "Colours Button");
    EXPECT_EQ(Caption(next, "Colours Button"), ColourSchemeUI::kOwnSchemesCaption);
    TapAndSettle(next, "Statistics Button");
    EXPECT_EQ(Caption(next, "Statistics Button"), StatisticsUI::kSharingCaption);
    EXPECT_EQ(PreferencesFile::Load(data.Path() / PreferencesFile::kFileName), PlayerPreferences{});
}

// Where the device can buzz, Settings has a vibration choice: on by default, off by default
// where the system asks for less motion, and kept in the preferences once turned (the old
// settings file untouched). Where it cannot, there is no such button.
TEST(SettingsChoices, TheVibrationChoiceFollowsTheSystemUntilThePlayerTurnsIt) {
    {
        MenuScreens screens;
        screens.Open(kSettingsBuildIndex);
        EXPECT_EQ(screens.engine.CurrentScene().Find("Vibration Button"), nullptr)
            << "no buzz, no choice";
    }
    for (const bool lessMotion : {false, true}) {
        SCOPED_TRACE(lessMotion ? "less motion asked" : "no wish of the system's");
        TempFolder data;
        SavedSettings::Write(data.Path() / SavedSettings::kFileName, {false, true});
        const auto settingsBefore = engine::ReadFile(data.Path() / SavedSettings::kFileName);
        {
            MenuScreens screens(data.Path());
            screens.engine.Platform().vibrate = [](int) {};
            screens.engine.Platform().reducedMotion = lessMotion;
            screens.Open(kSettingsBuildIndex);
            EXPECT_EQ(Caption(screens, "Vibration Button"),
                      lessMotion ? VibrationUI::kOffCaption : VibrationUI::kOnCaption);
            TapAndSettle(screens, "Vibration Button");
            EXPECT_EQ(Caption(screens, "Vibration Button"),
                      lessMotion ? VibrationUI::kOnCaption : VibrationUI::kOffCaption);
        }
        const PlayerPreferences kept =
            PreferencesFile::Load(data.Path() / PreferencesFile::kFileName);
        EXPECT_EQ(kept.vibration, std::optional<bool>(lessMotion));
        EXPECT_EQ(engine::ReadFile(data.Path() / SavedSettings::kFileName), settingsBefore);
        // The next session shows the choice, whatever the system asks by then.
        MenuScreens next(data.Path());
        next.engine.Platform().vibrate = [](int) {};
        next.engine.Platform().reducedMotion = !lessMotion;
        next.Open(kSettingsBuildIndex);
        EXPECT_EQ(Caption(next, "Vibration Button"),
                  lessMotion ? VibrationUI::kOnCaption : VibrationUI::kOffCaption);
    }
}

// The Install button stands on the screen while the system offers an install, also when the
// offer comes with the screen open, and a tap takes the offer up.
TEST(SettingsChoices, TheInstallButtonShowsWhileTheSystemOffersAnInstall) {
    MenuScreens screens;
    bool offered = false;
    int installs = 0;
    screens.engine.Platform().installOffered = [&] { return offered; };
    screens.engine.Platform().install = [&] {
        ++installs;
        offered = false;
    };
    screens.Open(kSettingsBuildIndex);
    const auto* install = screens.engine.CurrentScene().FindObjectOfType<InstallUI>();
    ASSERT_NE(install, nullptr);
    ASSERT_NE(install->Button.Get(), nullptr);
    engine::Entity& button = *install->Button.Get();
    EXPECT_FALSE(button.ActiveInHierarchy());
    offered = true;
    screens.engine.RunFrames(1);
    ASSERT_TRUE(button.ActiveInHierarchy());
    EXPECT_EQ(Caption(screens, "Install Button"), InstallUI::kCaption);
    screens.Tap("Install Button");
    EXPECT_EQ(installs, 1);
    screens.engine.RunFrames(1);
    EXPECT_FALSE(button.ActiveInHierarchy());
}

TEST(SettingsChoices, OneSchemeForAllDrawsTheLevelInItAndEachLevelsOwnKeepsItsOwn) {
    const auto& schemes = ShippedAssets().colorSchemeManager->colorSchemes;
    const std::string text = LevelText("#####\n#a.x#\n#####\n",
                                       "a = { block = \"draggable\" }\nx = { pad = \"target\" }");
    for (const std::string& chosen : {std::string(), schemes.back().Name}) {
        SCOPED_TRACE(chosen.empty() ? "each level's own" : chosen);
        TempFolder data;
        GameAssets assets = ShippedAssets();
        assets.session = std::make_shared<GameSession>(data.Path());
        assets.session->SavePreferences({true, chosen});
        LevelHarness level(text, assets);
        const ColorScheme& own =
            schemes.at(static_cast<std::size_t>(level.level.reference.colorSchemeIndex));
        const ColorScheme& expected = chosen.empty() ? own : schemes.back();
        ASSERT_NE(own.Name, schemes.back().Name)
            << "the level must not wear the chosen one already";
        const ColorScheme* shown = LevelColorScheme(level.Scene());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Name, expected.Name);
        const auto* camera = level.Scene().FindObjectOfType<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->backgroundColor, LevelBackdrop(expected));
    }
}

TEST(LinkNotice, ALinkTheDeviceCannotOpenIsSaidOnTheScreenWithItsAddress) {
    MenuScreens screens;
    bool opens = false;
    screens.engine.Platform().openUrl = [&](const std::string& url) {
        screens.opened.push_back(url);
        return opens;
    };
    screens.Open(kSettingsBuildIndex);
    auto* notice = screens.engine.CurrentScene().FindObjectOfType<LinkNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->Shown());

    const MakerLinks& links = *screens.assets->makerLinks;
    screens.Tap("Support Button");
    ASSERT_TRUE(notice->Shown());
    EXPECT_EQ(notice->Text.Get()->text,
              "Could not open a mail program - write to " + links.supportAddress);

    screens.Tap("Follow Us Button");
    ASSERT_EQ(screens.opened.size(), 2u);
    std::string page = links.instagramPage;
    page = page.substr(page.find("://") + 3);
    EXPECT_EQ(notice->Text.Get()->text, "Could not open a browser - visit " + page);

    // An opener that took the link and failed afterwards says so the same way.
    opens = true;
    notice->Text.Get()->text.clear();
    screens.Tap("Follow Us Button");
    EXPECT_FALSE(notice->Shown());
    screens.engine.Platform().urlOpenFailed.Raise(links.instagramPage);
    EXPECT_EQ(notice->Text.Get()->text, "Could not open a browser - visit " + page);

    // Once the screen is gone, a late failure finds no notice to write to.
    screens.Open(kResetBuildIndex);
    screens.engine.Platform().urlOpenFailed.Raise(links.instagramPage);
    EXPECT_EQ(screens.engine.Platform().urlOpenFailed.Count(), 0u);
}

}  // namespace
}  // namespace glissade::testing
