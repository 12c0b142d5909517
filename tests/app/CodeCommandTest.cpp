/*
 * Takes one level round the circle: name to code, code to level file, and code to screenshot. The
 * decoded file is loaded and compared with the shipped grand-tour level. The second test gives a
 * damaged code, an occupied target and wrong arguments; the first two end with status 1, argument
 * mistakes with 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "tests/support/LevelCompare.h"
#include "tests/support/RunGlissade.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

constexpr const char* kGrandTour =
    "1PwgKABDgFgpHcmFuZCBUb3VyAAEAfH4ebn54fl4AATAQEBAwICAAAAADAwFSBwQFFwhVBQIECAAJBQQVACEFAgBOcbk";

TEST(CodeCommand, PrintsACodeAndWritesTheLevelOfOne) {
    TempFolder folder;
    const CommandResult printed = RunGlissade("code grand-tour", false);
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.out, std::string(kGrandTour) + "\n");

    const auto file = folder.Path() / "shared" / "tour.toml";
    const CommandResult written =
        RunGlissade(std::string("code --decode ") + kGrandTour + " --out " + file.string());
    EXPECT_EQ(written.status, 0) << written.out;
    // Both files are loaded before they are compared, so the decoded one may differ in its text as
    // long as the level is the same.
    EXPECT_TRUE(SameLevel(LoadLevelFile(file, 6),
                          LoadLevelFile(DefaultContentFolder() / "levels" / "grand-tour.toml", 6)));

    // The screenshot and play commands take the code as a level.
    const auto picture = folder.Path() / "tour.png";
    const CommandResult shot =
        RunGlissade("--data-dir " + folder.Path().string() + " screenshot code:" + kGrandTour +
                    " --out " + picture.string() + " --size 270x480 --frames 1");
    EXPECT_EQ(shot.status, 0) << shot.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(picture));
}

TEST(CodeCommand, ABadCodeOrPlaceIsRefusedAndNothingIsWritten) {
    TempFolder folder;
    const auto file = folder.Path() / "x.toml";
    // These are the first 4 characters of kGrandTour, which is 92 long. The message can tell that
    // length from them, so the start of a code already says how long the whole is.
    const CommandResult damaged = RunGlissade("code --decode 1Pwg --out " + file.string());
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.out,
              "glissade: level code: the code is cut short (4 of its 92 "
              "characters): copy the whole code again\n");
    EXPECT_FALSE(std::filesystem::exists(file));

    // The refused run left this name free, so a folder can now take it.
    std::filesystem::create_directory(file);
    const CommandResult folderInTheWay =
        RunGlissade(std::string("code --decode ") + kGrandTour + " --out " + file.string());
    EXPECT_EQ(folderInTheWay.status, 1);
    EXPECT_NE(folderInTheWay.out.find("is no regular file; it is left alone"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(file));

    // In turn: no level named, --decode without --out, and play given both a level and a code.
    EXPECT_EQ(RunGlissade("code").status, 2);
    EXPECT_EQ(RunGlissade(std::string("code --decode ") + kGrandTour).status, 2) << "needs --out";
    EXPECT_EQ(RunGlissade(std::string("play --level first-flick --code ") + kGrandTour).status, 2);
}

}  // namespace
}  // namespace glissade::testing
