/*
 * Taps the sound button of the settings screen and checks that its caption and icon, the engine's
 * mute state, the session's settings and the settings file move together. SoundButton opens the
 * screen and reads those places, while the tests prepare the data folder beforehand: a fresh one,
 * one with a saved setting, and one that cannot be written to. The last test needs no screen and
 * compares the pixels of the two speaker icons.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/pictures/PictureFactory.h"
#include "content/pictures/SoundIcons.h"
#include "engine/core/Log.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/BuildIndex.h"
#include "menus/SoundUI.h"
#include "progress/SavedSettings.h"
#include "tests/menus/MenuScreenFixture.h"

namespace glissade::testing {
namespace {

// Building one opens the settings screen, so a saved file or a mute state has to be set up first.
// It borrows the caller's MenuScreens, which must outlive it and stay on this screen, as sound
// points at a component of the open scene.
struct SoundButton {
    explicit SoundButton(MenuScreens& screens) : screens(screens) {
        screens.Open(kSettingsBuildIndex);
        sound = screens.engine.CurrentScene().FindObjectOfType<SoundUI>();
    }
    std::string Caption() const { return sound->ButtonCaption.Get()->text; }
    std::string Icon() const { return sound->ButtonImage.Get()->picture; }
    bool Muted() const { return screens.engine.SoundRequests().Muted(); }
    void Tap() { screens.Tap("Sound Button"); }
    // What the next run reads.
    bool SoundOnDisk() const {
        // Reads the file afresh instead of asking the session, so a change kept in memory alone
        // would not pass.
        return SavedSettings::Load(screens.session->DataFolder() / SavedSettings::kFileName)
            .SoundOn;
    }

    MenuScreens& screens;
    SoundUI* sound = nullptr;
};

TEST(SoundUI, TwoTapsComeBackToTheFirstCaptionAndIconAndLeaveSoundOnInTheFile) {
    MenuScreens screens;
    SoundButton button(screens);
    ASSERT_NE(button.sound, nullptr);
    EXPECT_EQ(button.Caption(), "Sound is On");
    EXPECT_EQ(button.Icon(), kSoundOnIcon);
    EXPECT_FALSE(button.Muted());
    // Opening the screen must not write the file; the first tap creates it.
    EXPECT_FALSE(std::filesystem::exists(screens.folder.Path() / SavedSettings::kFileName));

    button.Tap();
    EXPECT_EQ(button.Caption(), "Sound is Off");
    EXPECT_EQ(button.Icon(), kSoundOffIcon);
    EXPECT_TRUE(button.Muted());
    EXPECT_FALSE(screens.session->Settings().SoundOn);
    EXPECT_FALSE(button.SoundOnDisk());
    // Muted means nothing more is heard.
    EXPECT_FALSE(screens.engine.SoundRequests().Play("tada"));

    button.Tap();
    EXPECT_EQ(button.Caption(), "Sound is On");
    EXPECT_EQ(button.Icon(), kSoundOnIcon);
    EXPECT_FALSE(button.Muted());
    EXPECT_TRUE(button.SoundOnDisk());
    // A second session on the same folder stands for the next start, after two writes of the file.
    GameSession nextRun(screens.folder.Path());
    EXPECT_TRUE(nextRun.Settings().SoundOn);
    EXPECT_FALSE(nextRun.Settings().ReviewRequested);
}

TEST(SoundUI, TheScreenOpensShowingTheSavedSettingAndTheFirstTapTurnsSoundOn) {
    TempFolder data;
    // The values are SoundOn false and ReviewRequested true, so a save that reset the second one
    // would be caught at the end.
    SavedSettings::Write(data.Path() / SavedSettings::kFileName, {false, true});
    MenuScreens screens(data.Path());
    screens.engine.SoundRequests().SetMuted(true);  // as the game starts with sound off
    SoundButton button(screens);
    EXPECT_EQ(button.Caption(), "Sound is Off");
    EXPECT_EQ(button.Icon(), kSoundOffIcon);

    button.Tap();
    EXPECT_EQ(button.Caption(), "Sound is On");
    EXPECT_FALSE(button.Muted());
    EXPECT_TRUE(button.SoundOnDisk());
    // The other setting is written back as it was.
    EXPECT_TRUE(SavedSettings::Load(data.Path() / SavedSettings::kFileName).ReviewRequested);
}

TEST(SoundUI, ASettingThatCannotBeSavedStillChangesForTheRunAndTheLogNamesTheFile) {
    TempFolder parent;
    // A data folder that is a file: nothing can be written in it.
    const std::filesystem::path notAFolder = parent.Path() / "data";
    // The temporary stream closes at the end of this statement, so the file is there before a
    // session is given its path.
    std::ofstream(notAFolder) << "not a folder";
    std::vector<std::string> errors;
    // Installed before the screens are built, so an error logged while opening would also count
    // and break the expected total of one. The line is a view, so it is copied into a string to
    // outlast the call.
    engine::log::Capture capture([&](engine::log::Level level, std::string_view line) {
        if (level == engine::log::Level::Error)
            errors.emplace_back(line);
    });

    MenuScreens screens(notAFolder);
    SoundButton button(screens);
    button.Tap();
    EXPECT_EQ(button.Caption(), "Sound is Off");
    EXPECT_EQ(button.Icon(), kSoundOffIcon);
    EXPECT_TRUE(button.Muted());
    EXPECT_FALSE(screens.session->Settings().SoundOn);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((notAFolder / "settings.save").string()), std::string::npos)
        << errors[0];

    // The next tap tries again, and the button keeps following the setting.
    button.Tap();
    EXPECT_EQ(button.Caption(), "Sound is On");
    EXPECT_FALSE(button.Muted());
    EXPECT_EQ(errors.size(), 2u);
}

TEST(SoundUI, TheTwoIconsAreWhiteOnClearTheSameSpeakerAndDifferRightOfIt) {
    engine::PictureRegistry registry;
    AddGamePictures(registry);
    const engine::Image* on = registry.Find(kSoundOnIcon);
    const engine::Image* off = registry.Find(kSoundOffIcon);
    ASSERT_TRUE(on && off);
    ASSERT_EQ(on->width, off->width);
    ASSERT_EQ(on->height, off->height);
    ASSERT_EQ(on->width, on->height);

    // Alpha of the pixel at (x, y), and whether every painted pixel is white (tinted later).
    const auto alpha = [](const engine::Image& image, int x, int y) {
        // Four bytes a pixel, row by row, alpha last: in an image 64 wide, (1, 2) is byte (2 * 64
        // + 1) * 4 + 3 = 519.
        return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x)) *
                              4 +
                          3];
    };
    for (const engine::Image* image : {on, off}) {
        int painted = 0;
        for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
            // The colour of a fully clear pixel does not show, so it is not checked; faint edge
            // pixels still have to be pure white.
            if (image->rgba[i + 3] == 0)
                continue;
            ++painted;
            EXPECT_EQ(image->rgba[i], 255);
            EXPECT_EQ(image->rgba[i + 1], 255);
            EXPECT_EQ(image->rgba[i + 2], 255);
        }
        // Bold enough to read, not a blot: between a tenth and a half of the box.
        const int all = image->width * image->height;
        EXPECT_GT(painted, all / 10);
        EXPECT_LT(painted, all / 2);
        // Clear at the corners and round the edge, so nothing is cut off.
        EXPECT_EQ(alpha(*image, 0, 0), 0);
        EXPECT_EQ(alpha(*image, image->width - 1, image->height / 2), 0);
    }

    const int w = on->width;
    int sameLeft = 0, differentRight = 0, left = 0;
    for (int y = 0; y < w; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool same = alpha(*on, x, y) == alpha(*off, x, y);
            // The speaker's part of the box: at a width of 64 this is 2880 / 100 = 28, so columns
            // 0 to 27 must match exactly.
            if (x < w * 45 / 100) {
                ++left;
                sameLeft += same ? 1 : 0;
            } else if (!same) {
                ++differentRight;
            }
        }
    }
    EXPECT_EQ(sameLeft, left);
    // More than a twentieth of the box has to differ, at a width of 64 more than 204 pixels, so
    // the icons can be told apart.
    EXPECT_GT(differentRight, w * w / 20);
    // The cross's middle is painted only on the "off" icon.
    const int cx = w * 3 / 4, cy = w / 2;
    EXPECT_GT(alpha(*off, cx, cy), 200);
    EXPECT_EQ(alpha(*on, cx, cy), 0);
}

}  // namespace
}  // namespace glissade::testing
