/*
 * Exercises writing and reading against real files under a temporary path named after the running
 * test. Atomic writes must replace the target, or throw and create nothing; bounded reads must
 * return the whole of a regular file within the limit, or an error and no bytes. Folders, FIFOs,
 * devices, broken links, a sparse file and /proc supply the cases where a path or its reported
 * size misleads.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/io/Files.h"
#include "tests/support/HostileFiles.h"

namespace {

namespace fs = std::filesystem;

// The test's name is part of the path, so tests of this fixture running side by side don't delete
// each other's files.
struct FilesTest : ::testing::Test {
    fs::path folder =
        fs::temp_directory_path() /
        ("glissade-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that died before TearDown may have left. The folder is not created here;
    // each test makes what it needs.
    void SetUp() override { fs::remove_all(folder); }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndLeavesNothingBehind) {
    const fs::path data = engine::ResolveDataFolder(folder);
    EXPECT_TRUE(fs::is_directory(data));
    const fs::path file = data / "gameSave.save";
    engine::WriteFileAtomic(file, "first");
    // The explicit length keeps the zero byte and what follows it; built from the pointer alone,
    // the string would end after "sec".
    engine::WriteFileAtomic(file, std::string("sec\0ond", 7));
    EXPECT_EQ(engine::ReadFile(file), std::string("sec\0ond", 7));
    // A single entry means no temporary file was left next to the save.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, AFailedWriteThrowsAndLeavesTheTargetAlone) {
    fs::create_directories(folder);
    // The parent folder does not exist, so the write has nowhere to put its data.
    EXPECT_THROW(engine::WriteFileAtomic(folder / "missing" / "x.save", "data"), std::system_error);
    EXPECT_FALSE(engine::ReadFile(folder / "missing" / "x.save"));
}

TEST_F(FilesTest, TheDataFolderFollowsXdgDataHome) {
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    EXPECT_EQ(engine::ResolveDataFolder(std::nullopt), folder / "glissade");
    ::unsetenv("XDG_DATA_HOME");
}

using engine::FileReadError;
using glissade::testing::BytesReadByThisProcess;

TEST_F(FilesTest, ABoundedReadTakesRegularFilesUpToTheLimit) {
    fs::create_directories(folder);
    // 65536 bytes. The cases below use 0, 65535, 65536 and 65537, so a file of exactly the limit
    // must still be accepted.
    constexpr std::size_t kLimit = 64 << 10;
    struct Case {
        const char* name;
        std::size_t size;
        FileReadError error;
    };
    for (const Case& c : std::vector<Case>{{"empty", 0, FileReadError::None},
                                           {"just under", kLimit - 1, FileReadError::None},
                                           {"at the limit", kLimit, FileReadError::None},
                                           {"a byte over", kLimit + 1, FileReadError::TooLarge}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.name;
        std::string bytes(c.size, 'x');
        // Steps of 7 pass through all 256 byte values before repeating, zeros and line ends
        // included, so a read that stops at or translates such bytes would show.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7);
        std::ofstream(file, std::ios::binary) << bytes;
        const engine::FileRead read = engine::ReadFileLimited(file, kLimit);
        EXPECT_EQ(read.error, c.error) << read.Describe();
        // A refused file must give no bytes at all, not the part that fitted.
        EXPECT_EQ(read.bytes, c.error == FileReadError::None ? bytes : std::string());
    }
    // A link to a regular file is read as the file.
    fs::create_symlink(folder / "at the limit", folder / "link");
    EXPECT_EQ(engine::ReadFileLimited(folder / "link", kLimit).bytes.size(), kLimit);
}

TEST_F(FilesTest, ABoundedReadRefusesWhatIsNoRegularFileWithoutBlocking) {
    fs::create_directories(folder / "a folder");
    glissade::testing::MakeFifo(folder / "a fifo");
    // This device never ends, so the unbounded read below would not return if it followed the link
    // without checking the type.
    fs::create_symlink("/dev/zero", folder / "zeros");
    fs::create_symlink(folder / "gone", folder / "dangling");
    struct Case {
        const char* name;
        FileReadError error;
        const char* says;
    };
    for (const Case& c : std::vector<Case>{
             {"a folder", FileReadError::NotRegularFile, "is a directory, not a regular file"},
             {"a fifo", FileReadError::NotRegularFile, "is a FIFO, not a regular file"},
             {"zeros", FileReadError::NotRegularFile, "is a character device"},
             {"dangling", FileReadError::NotRegularFile, "is a link to nothing"},
             {"missing", FileReadError::Missing, "does not exist"}}) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / c.name;
        // Opening a FIFO for reading normally waits for a writer, which would hang the test; hence
        // the helper around the call.
        const engine::FileRead read = glissade::testing::WithoutBlockingOn(
            folder / "a fifo", [&] { return engine::ReadFileLimited(path, 1 << 20); });
        EXPECT_EQ(read.error, c.error);
        EXPECT_NE(read.Describe().find(c.says), std::string::npos) << read.Describe();
        EXPECT_TRUE(read.bytes.empty());
        EXPECT_EQ(engine::ReadFile(path), std::nullopt);  // the unbounded read agrees
    }
    EXPECT_TRUE(fs::is_fifo(folder / "a fifo"));  // left as it was
}

TEST_F(FilesTest, ABoundedReadOfAHugeFileReadsNothingOfIt) {
    fs::create_directories(folder);
    const fs::path file = folder / "huge";
    glissade::testing::MakeSparseFile(file, std::uintmax_t{1} << 30);
    const std::uintmax_t before = BytesReadByThisProcess();
    const engine::FileRead read = engine::ReadFileLimited(file, 8 << 20);
    // The counter covers the whole process, so a little other reading is allowed for. Under 1 MiB
    // is still far below the 8 MiB limit, which rules out reading up to the limit before refusing.
    EXPECT_LT(BytesReadByThisProcess() - before, std::uintmax_t{1} << 20);
    EXPECT_EQ(read.error, FileReadError::TooLarge);
    EXPECT_NE(read.Describe().find("larger than the 8388608 bytes allowed"), std::string::npos)
        << read.Describe();
}

TEST_F(FilesTest, ABoundedReadTrustsNoSizeAFileClaims) {
    // Files under /proc claim to be empty and are not.
    const engine::FileRead whole = engine::ReadFileLimited("/proc/self/status", 1 << 20);
    ASSERT_TRUE(whole.Ok()) << whole.Describe();
    EXPECT_NE(whole.bytes.find("Name:"), std::string::npos);
    // The claimed size of 0 is within 16, so only counting the bytes that really arrive can reveal
    // that the file is too large.
    EXPECT_EQ(engine::ReadFileLimited("/proc/self/status", 16).error, FileReadError::TooLarge);
}

}  // namespace
