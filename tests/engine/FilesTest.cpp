#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "engine/io/Files.h"

namespace {

namespace fs = std::filesystem;

struct FilesTest : ::testing::Test {
    fs::path folder =
        fs::temp_directory_path() /
        ("glissade-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::remove_all(folder); }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndLeavesNothingBehind) {
    const fs::path data = engine::ResolveDataFolder(folder);
    EXPECT_TRUE(fs::is_directory(data));
    const fs::path file = data / "gameSave.save";
    engine::WriteFileAtomic(file, "first");
    engine::WriteFileAtomic(file, std::string("sec\0ond", 7));
    EXPECT_EQ(engine::ReadFile(file), std::string("sec\0ond", 7));
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, AFailedWriteThrowsAndLeavesTheTargetAlone) {
    fs::create_directories(folder);
    EXPECT_THROW(engine::WriteFileAtomic(folder / "missing" / "x.save", "data"), std::system_error);
    EXPECT_FALSE(engine::ReadFile(folder / "missing" / "x.save"));
}

TEST_F(FilesTest, TheDataFolderFollowsXdgDataHome) {
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    EXPECT_EQ(engine::ResolveDataFolder(std::nullopt), folder / "glissade");
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
