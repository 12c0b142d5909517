/*
 * Drives MyLevels against a real temporary folder, a fresh one in each test, and checks both the
 * LevelData it returns and the files it leaves behind. A level is known by its guid, which Find,
 * Rename, Duplicate and Delete take, while its file name follows the level's name and gets a
 * number when that name is taken. A test therefore saves first and works on with the guid or the
 * file path that Save returned. Bad files and levels are tested the same way: the folder must stay
 * listable, and what Save did not write must stay as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/ContentError.h"
#include "content/GameAssets.h"
#include "content/LevelCode.h"
#include "content/LevelFile.h"
#include "content/MyLevels.h"
#include "engine/io/Files.h"
#include "tests/support/LevelCompare.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TwelveSquareBoard.h"

namespace glissade::testing {
namespace {

LevelData Shipped(const std::string& name) {
    return LoadLevelFile(DefaultContentFolder() / "levels" / (name + ".toml"), 6);
}

// A file that cannot be read comes back as an empty string, so a comparison with the expected text
// fails plainly instead of reading an empty optional.
std::string Read(const std::filesystem::path& file) {
    return engine::ReadFile(file).value_or("");
}

TEST(MyLevels, SavedLevelsAreLevelFilesListedByTitle) {
    TempFolder data;
    MyLevels mine(data.Path(), 6);
    EXPECT_TRUE(mine.List().levels.empty()) << "no folder yet";
    const LevelData twelve = mine.Save(TwelveSquareBoard());
    const LevelData tour = mine.Save(Shipped("grand-tour"));
    EXPECT_EQ(twelve.file, data.Path() / "levels" / "twelve.toml");
    EXPECT_EQ(tour.file, data.Path() / "levels" / "grand-tour.toml");

    // A second MyLevels on the same folder can only know the levels from their files, so this
    // shows that the saves reached the disk.
    const MyLevels::Listing listing = MyLevels(data.Path(), 6).List();
    ASSERT_EQ(listing.levels.size(), 2u);
    EXPECT_TRUE(listing.refused.empty());
    // Saved second but listed first: the order is by title, not by time of saving.
    EXPECT_EQ(listing.levels[0].reference.levelTitle, "Grand Tour");
    EXPECT_TRUE(SameLevel(listing.levels[0], Shipped("grand-tour")));
    EXPECT_TRUE(SameLevel(listing.levels[1], TwelveSquareBoard()));
    EXPECT_EQ(listing.levels[1].par, 4);

    // Saved again (a new par, say), it replaces its own file.
    LevelData better = TwelveSquareBoard();
    // The guid is unchanged, and that is what makes this save a replacement: the list stays at two
    // levels.
    better.par = 5;
    mine.Save(better);
    EXPECT_EQ(mine.List().levels.size(), 2u);
    EXPECT_EQ(mine.Find(better.reference.guid)->par, 5);

    // Another level of the same name gets a file of its own.
    LevelData other = TwelveSquareBoard();
    // A new guid under the old name: twelve.toml belongs to another level, so the file becomes
    // twelve-2.toml and the count rises to three.
    other.reference.guid = "0d6e2c8a-1b3f-4e5d-9a7c-2f4e6d8b0a13";
    EXPECT_EQ(mine.Save(other).file, data.Path() / "levels" / "twelve-2.toml");
    EXPECT_EQ(mine.List().levels.size(), 3u);
}

TEST(MyLevels, RenameDuplicateAndDelete) {
    TempFolder data;
    MyLevels mine(data.Path(), 6);
    const LevelData saved = mine.Save(TwelveSquareBoard());
    const std::string guid = saved.reference.guid;

    // A rename gives a new title and derives both the level name and the file name from it, in
    // lower case with hyphens for spaces. The guid stays, so the old one still finds the level.
    const LevelData renamed = mine.Rename(guid, "Long Way Round");
    EXPECT_EQ(renamed.reference.guid, guid);
    EXPECT_EQ(renamed.reference.levelName, "long-way-round");
    EXPECT_EQ(renamed.file, data.Path() / "levels" / "long-way-round.toml");
    // saved.file is the path from before the rename. Were it still there, the same guid would be
    // in the folder twice.
    EXPECT_FALSE(std::filesystem::exists(saved.file));
    EXPECT_TRUE(SameLevel(*mine.Find(guid), [&] {
        LevelData l = TwelveSquareBoard();
        l.reference.levelTitle = "Long Way Round";
        return l;
    }()));

    const LevelData copy = mine.Duplicate(guid);
    EXPECT_NE(copy.reference.guid, guid);
    EXPECT_EQ(copy.reference.levelTitle, "Long Way Round (copy)");
    EXPECT_EQ(mine.List().levels.size(), 2u);

    EXPECT_TRUE(mine.Delete(guid));
    // The guid is gone by now: a second Delete answers false, whereas Rename further down throws
    // for it.
    EXPECT_FALSE(mine.Delete(guid));
    ASSERT_EQ(mine.List().levels.size(), 1u);
    EXPECT_EQ(mine.List().levels[0].reference.guid, copy.reference.guid);
    EXPECT_ANY_THROW(mine.Rename(guid, "Gone"));
}

// A hostile or broken file in the folder gets one message with its line and column and is
// left out; the list still holds every good level, and no file is changed.
TEST(MyLevels, HostileFilesAreToldAndLeftAlone) {
    TempFolder data;
    MyLevels mine(data.Path(), 6);
    mine.Save(TwelveSquareBoard());
    const auto folder = data.Path() / "levels";
    engine::WriteFileAtomic(folder / "broken.toml", "guid = \"x\"\nname = [\n");
    engine::WriteFileAtomic(folder / "open.toml",
                            "guid = \"0c9a7e21-4d3b-4f5a-8e6c-2b1d9f7a3c54\"\nname = \"o\"\n"
                            "title = \"O\"\nscheme = 0\nmap = \"\"\"\n#####\n#a.x\n#####\n"
                            "\"\"\"\n[legend]\na = { block = \"draggable\" }\n"
                            "x = { pad = \"target\" }\n");
    engine::WriteFileAtomic(folder / "huge.toml", std::string(100 * 1024, '#'));
    std::filesystem::create_directory(folder / "folder.toml");
    // The link's target is never created. If a save followed the link, elsewhere.txt would appear,
    // which is checked at the end.
    std::filesystem::create_symlink(data.Path() / "elsewhere.txt", folder / "link.toml");
    engine::WriteFileAtomic(folder / "notes.txt", "not a level, not listed");

    const MyLevels::Listing listing = mine.List();
    ASSERT_EQ(listing.levels.size(), 1u);
    // The five are broken, open, huge, folder and link; notes.txt has another extension and counts
    // neither as a level nor as refused.
    ASSERT_EQ(listing.refused.size(), 5u);
    // Looks for a message by its beginning and in any position, so the test depends neither on the
    // order of the refusals nor on the rest of their wording.
    const auto told = [&](const std::string& start) {
        return std::any_of(listing.refused.begin(), listing.refused.end(),
                           [&](const std::string& m) { return m.starts_with(start); });
    };
    EXPECT_TRUE(told((folder / "broken.toml").string() + ":2:10: Error while parsing array"))
        << listing.refused[0];
    EXPECT_TRUE(told((folder / "open.toml").string() + ":7:4: this floor square is open"));
    EXPECT_TRUE(told((folder / "huge.toml").string() + ": the file is 102400 bytes"));
    EXPECT_TRUE(told((folder / "folder.toml").string() + ": a folder, not a level file"));
    EXPECT_TRUE(told((folder / "link.toml").string() + ": a link, not a level file"));

    // A save never writes over what is no regular file: the name goes to the next file.
    LevelData named = TwelveSquareBoard();
    named.reference.guid = "0d6e2c8a-1b3f-4e5d-9a7c-2f4e6d8b0a13";
    named.reference.levelName = "folder";
    EXPECT_EQ(mine.Save(named).file, folder / "folder-2.toml");
    // Another guid again, so that this is a level of its own and not a second save of the one just
    // stored as folder-2.toml.
    named.reference.guid = "1d6e2c8a-1b3f-4e5d-9a7c-2f4e6d8b0a13";
    named.reference.levelName = "link";
    EXPECT_EQ(mine.Save(named).file, folder / "link-2.toml");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.toml"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.toml"));
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "elsewhere.txt"));
    EXPECT_EQ(Read(folder / "broken.toml"), "guid = \"x\"\nname = [\n");
}

// A code opened again is known as a level already kept, though its guid is the code's own.
TEST(MyLevels, ALevelFromACodeIsKnownAgain) {
    TempFolder data;
    MyLevels mine(data.Path(), 6);
    const LevelData saved = mine.Save(TwelveSquareBoard());
    // The code does not bring the saved guid back, so FindSame has to recognise the level by its
    // content.
    const LevelData fromCode = DecodeLevelCode(EncodeLevelCode(saved), 6);
    EXPECT_NE(fromCode.reference.guid, saved.reference.guid);
    ASSERT_TRUE(mine.FindSame(fromCode));
    EXPECT_EQ(mine.FindSame(fromCode)->reference.guid, saved.reference.guid);
    LevelData other = fromCode;
    other.par = 9;
    EXPECT_FALSE(mine.FindSame(other)) << "another par is another level";
}

TEST(MyLevels, ALevelThatDoesNotReadBackIsNotSaved) {
    TempFolder data;
    MyLevels mine(data.Path(), 6);
    LevelData level = TwelveSquareBoard();
    level.pads.clear();  // no target
    EXPECT_THROW(mine.Save(level), ContentError);
    // The failed save must not leave a file under the name the level would have had.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "levels" / "twelve.toml"));
}

}  // namespace
}  // namespace glissade::testing
