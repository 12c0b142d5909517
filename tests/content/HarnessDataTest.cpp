/*
 * Loads harness data from the shipped content folder and from small folders made for the test,
 * checking what is accepted and what ContentError says otherwise. Each load needs a catalogue
 * first, since LoadHarnessData resolves the level names in testing.toml against it. The failing
 * cases write their own testing.toml into a TempFolder and match only a telling part of the
 * message.
 */
#include <gtest/gtest.h>

#include "content/Catalogue.h"
#include "content/ContentError.h"
#include "content/GameAssets.h"
#include "content/HarnessData.h"
#include "engine/io/Files.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

TEST(HarnessData, TheShippedRecordingsAndCanariesLoad) {
    const auto content = DefaultContentFolder();
    const LevelManager catalogue = LoadCatalogue(content, 6);
    const HarnessData data = LoadHarnessData(content, content / "recordings", catalogue);
    EXPECT_EQ(data.completeRecordings.size(), catalogue.levels.size());
    EXPECT_FALSE(data.stressTestRecordings.empty());
    EXPECT_FALSE(data.canaryRecordings.empty());
    ASSERT_FALSE(data.canaryLevels.empty());
    EXPECT_EQ(data.canaryLevels[0].levelName, "first-flick");
    // Neighbours with equal names would pass too: this checks the order, not that names are
    // unique.
    EXPECT_TRUE(std::is_sorted(data.completeRecordings.begin(), data.completeRecordings.end(),
                               [](const auto& a, const auto& b) { return a.name < b.name; }));
}

TEST(HarnessData, BadSettingsNameTheFault) {
    const auto content = DefaultContentFolder();
    const LevelManager catalogue = LoadCatalogue(content, 6);
    TempFolder folder;
    const std::pair<const char*, const char*> cases[] = {
        {"canaryLevels = [\"no-such-level\"]\n", "no level named 'no-such-level'"},
        {"canaryLevels = \"first-flick\"\n", "must be a list of level names"},
        {"sendReportMinutes = 0\n", "from 1 to 1440"},
        {"canaries = []\n", "canaries"},
    };
    // Each pass overwrites the same testing.toml, so only the current text is in force.
    // ADD_FAILURE does not leave the test, so one accepted text does not hide the cases after it.
    for (const auto& [text, expected] : cases) {
        engine::WriteFileAtomic(folder.Path() / "testing.toml", text);
        try {
            LoadHarnessData(folder.Path(), folder.Path() / "recordings", catalogue);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
    // No recordings folder: empty groups.
    engine::WriteFileAtomic(folder.Path() / "testing.toml", "");
    // The empty settings file is still written first; only the recordings folder is absent. With
    // no key given, sendReportMinutes falls back to 60.
    const HarnessData empty = LoadHarnessData(folder.Path(), folder.Path() / "none", catalogue);
    EXPECT_TRUE(empty.completeRecordings.empty());
    EXPECT_EQ(empty.sendReportMinutes, 60);
}

TEST(HarnessData, ARecordingLargerThanAnyRealOneIsRefusedUnread) {
    const LevelManager catalogue = LoadCatalogue(DefaultContentFolder(), 6);
    TempFolder folder;
    engine::WriteFileAtomic(folder.Path() / "testing.toml", "");
    std::filesystem::create_directories(folder.Path() / "recordings" / "stress");
    const auto huge = folder.Path() / "recordings" / "stress" / "huge.json";
    // One byte over the limit pins the boundary.
    MakeSparseFile(huge, kMaxRecordingBytes + 1);
    try {
        LoadHarnessData(folder.Path(), folder.Path() / "recordings", catalogue);
        ADD_FAILURE() << "accepted " << huge;
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("is larger than"), std::string::npos) << e.what();
        // The message must also carry the full path, so that the file can be found among many
        // recordings.
        EXPECT_NE(std::string(e.what()).find(huge.string()), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace glissade::testing
