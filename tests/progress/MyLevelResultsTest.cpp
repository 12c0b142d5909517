/*
 * Checks that results for the player's own levels live in a file apart from the catalogue's, and
 * that unreadable contents are set aside rather than lost. Results are recorded through one object
 * and read back through a fresh Load, so the checks see what reached the disk and not just what is
 * in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/Files.h"
#include "progress/GameSession.h"
#include "progress/MyLevelResults.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

constexpr const char* kGuid = "5b0c6a4e-8f1d-4c2b-9e3a-7d6f5a4b3c21";

TEST(MyLevelResults, CompletionsAndBestsAreKeptInTheirOwnFile) {
    TempFolder folder;
    GameSession session(folder.Path());
    MyLevelResults& results = session.MyResults();
    EXPECT_FALSE(results.Of(kGuid));
    EXPECT_TRUE(results.RecordCompletion(kGuid, 9));
    EXPECT_TRUE(results.RecordCompletion(kGuid, 6));
    // A worse result still counts as a completion: 9, 6 and 8 leave completions at 3 and best at
    // 6.
    EXPECT_FALSE(results.RecordCompletion(kGuid, 8)) << "a best only goes down";

    const MyLevelResults again = MyLevelResults::Load(folder.Path() / MyLevelResults::kFileName);
    ASSERT_TRUE(again.Of(kGuid));
    EXPECT_EQ(again.Of(kGuid)->completions, 3);
    EXPECT_EQ(again.Of(kGuid)->best, 6);
    // The catalogue's save game and bests never hear of the player's own levels.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "gameSave.save"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / PlayerBests::kFileName));

    results.Forget(kGuid);
    EXPECT_FALSE(MyLevelResults::Load(folder.Path() / MyLevelResults::kFileName).Of(kGuid));
}

TEST(MyLevelResults, ADamagedFileIsKeptAsideAndPlayGoesOn) {
    TempFolder folder;
    const auto file = folder.Path() / MyLevelResults::kFileName;
    // Valid JSON can be damaged too: a negative count, a number where a level's object belongs, or
    // an object with no levels at all.
    for (const std::string text :
         {"not json", "[1]", "{\"levels\": {\"x\": {\"completions\": -1, \"best\": 2}}}",
          "{\"levels\": {\"x\": 3}}", "{}"}) {
        SCOPED_TRACE(text);
        engine::WriteFileAtomic(file, text);
        MyLevelResults results = MyLevelResults::Load(file);
        EXPECT_FALSE(results.Of("x"));
        EXPECT_FALSE(std::filesystem::exists(file)) << "set aside";
        EXPECT_EQ(FilesStartingWith(folder.Path(), "my-levels.json.damaged").size(), 1u);
        // Setting the damaged file aside frees its name, so this save must succeed.
        results.RecordCompletion("x", 4);
        EXPECT_EQ(MyLevelResults::Load(file).Of("x")->best, 4);
        // Each pass expects exactly one set-aside copy, so this one has to go before the next text
        // is tried.
        for (const auto& aside : FilesStartingWith(folder.Path(), "my-levels.json.damaged"))
            std::filesystem::remove(aside);
    }
    // A folder in the file's place is never written over.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    MyLevelResults results = MyLevelResults::Load(file);
    // Load accepts the folder without throwing; the refusal comes only when there is a result to
    // save.
    EXPECT_ANY_THROW(results.RecordCompletion("x", 4));
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

}  // namespace
}  // namespace glissade::testing
