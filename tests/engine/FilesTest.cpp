/*
 * Tests the engine's file functions on real files, links, FIFOs and devices: bounded and unbounded
 * reads, atomic writes, the cleaning up of temporary files, setting a file aside and finding the
 * data folder. Each test works in a folder of its own from the fixture, puts something at a path,
 * calls the engine and then looks at both the result and what stands in the folder afterwards.
 * Locks and a forked writer stand in for other processes writing the same file. The code needs a
 * POSIX system, with /proc and /dev in place.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include <algorithm>
#include <functional>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/io/Files.h"
#include "tests/support/HostileFiles.h"

namespace {

namespace fs = std::filesystem;

// The test's name is part of the folder's name, so two tests do not share one. The folder is
// removed before the test as well, in case an earlier run ended without its TearDown, and it is
// not created here: a test that needs it makes it itself.
struct FilesTest : ::testing::Test {
    fs::path folder =
        fs::temp_directory_path() /
        ("glissade-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::remove_all(folder); }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndLeavesNothingBehind) {
    // Nothing has created the folder so far, so the directory check below shows that resolving it
    // also makes it.
    const fs::path data = engine::ResolveDataFolder(folder);
    EXPECT_TRUE(fs::is_directory(data));
    const fs::path file = data / "gameSave.save";
    engine::WriteFileAtomic(file, "first");
    // The length is given because the text has a zero byte in it: built from the bare literal, the
    // string would end after "sec". All seven bytes have to come back.
    engine::WriteFileAtomic(file, std::string("sec\0ond", 7));
    EXPECT_EQ(engine::ReadFile(file), std::string("sec\0ond", 7));
    // One entry in the folder means that the save file is there and no temporary file is beside
    // it.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, AFailedWriteThrowsAndLeavesTheTargetAlone) {
    fs::create_directories(folder);
    // The write does not create missing parent folders; it throws, and the read below finds
    // nothing at the path.
    EXPECT_THROW(engine::WriteFileAtomic(folder / "missing" / "x.save", "data"), std::system_error);
    EXPECT_FALSE(engine::ReadFile(folder / "missing" / "x.save"));
}

TEST_F(FilesTest, TheDataFolderFollowsXdgDataHome) {
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    // With no folder given, the environment decides; the other tests pass a folder.
    EXPECT_EQ(engine::ResolveDataFolder(std::nullopt), folder / "glissade");
    ::unsetenv("XDG_DATA_HOME");
}

using engine::FileReadError;
using glissade::testing::BytesReadByThisProcess;

TEST_F(FilesTest, ABoundedReadTakesRegularFilesUpToTheLimit) {
    fs::create_directories(folder);
    constexpr std::size_t kLimit = 64 << 10;
    struct Case {
        const char* name;
        std::size_t size;
        FileReadError error;
    };
    // The limit itself is still allowed: 65536 bytes are read in full, and 65537 are too large.
    for (const Case& c : std::vector<Case>{{"empty", 0, FileReadError::None},
                                           {"just under", kLimit - 1, FileReadError::None},
                                           {"at the limit", kLimit, FileReadError::None},
                                           {"a byte over", kLimit + 1, FileReadError::TooLarge}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.name;
        std::string bytes(c.size, 'x');
        // Steps of 7 go through all 256 byte values before they repeat, so zero bytes and line
        // ends are among the contents and have to survive the read.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7);
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before it is read.
        std::ofstream(file, std::ios::binary) << bytes;
        const engine::FileRead read = engine::ReadFileLimited(file, kLimit);
        EXPECT_EQ(read.error, c.error) << read.Describe();
        // A file over the limit gives no bytes at all, not its first part.
        EXPECT_EQ(read.bytes, c.error == FileReadError::None ? bytes : std::string());
    }
    // A link to a regular file is read as the file.
    fs::create_symlink(folder / "at the limit", folder / "link");
    EXPECT_EQ(engine::ReadFileLimited(folder / "link", kLimit).bytes.size(), kLimit);
}

TEST_F(FilesTest, ABoundedReadRefusesWhatIsNoRegularFileWithoutBlocking) {
    fs::create_directories(folder / "a folder");
    glissade::testing::MakeFifo(folder / "a fifo");
    fs::create_symlink("/dev/zero", folder / "zeros");
    // A link to nothing and a missing path are told apart: the first is reported as no regular
    // file, the second as Missing.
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
        // Opening a FIFO for reading normally waits until someone opens it for writing, so a plain
        // open would hang the test here. The read runs under a helper that watches this FIFO.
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
    // A sparse file has its full size of 1 GiB without its blocks being written to disk.
    glissade::testing::MakeSparseFile(file, std::uintmax_t{1} << 30);
    const std::uintmax_t before = BytesReadByThisProcess();
    const engine::FileRead read = engine::ReadFileLimited(file, 8 << 20);
    // The allowance is 1 MiB while the read's limit is 8 MiB, so even reading up to the limit
    // before giving up would fail here. The size alone has to be enough for the refusal.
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
    // The claimed size of 0 is under the limit of 16, so only counting the bytes as they are read
    // can find that there are more.
    EXPECT_EQ(engine::ReadFileLimited("/proc/self/status", 16).error, FileReadError::TooLarge);
}

// What stands at a path, links not followed.
std::string KindAt(const fs::path& path) {
    // symlink_status looks at the link itself; plain status would report what it leads to, and a
    // link replaced by a file could not be told from one that was kept.
    const fs::file_status status = fs::symlink_status(path);
    switch (status.type()) {
        case fs::file_type::not_found:
            return "nothing";
        case fs::file_type::regular:
            return "file";
        case fs::file_type::symlink:
            return "link";
        case fs::file_type::fifo:
            return "fifo";
        case fs::file_type::directory:
            return "folder";
        default:
            return "other";
    }
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted to be compared with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(FilesTest, AWriteGoesThroughALinkAndNeverReplacesWhatIsNoRegularFile) {
    // One thing that may stand at the path, and what a write has to do with it. For a refusal,
    // writtenAt stays empty and is not looked at.
    struct Case {
        const char* name;
        std::function<void(const fs::path& at, const fs::path& aside)> make;
        const char* kindAfter;  // what stands at the path afterwards
        const char* refusal;    // what the refusal says, or nullptr for a write
        fs::path writtenAt;     // relative to the case's folder: where the bytes land
    };
    const std::vector<Case> cases{
        {"a regular file", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "old"; },
         "file", nullptr, "out.save"},
        {"nothing", [](const fs::path&, const fs::path&) {}, "file", nullptr, "out.save"},
        {"a link to a file elsewhere",
         [](const fs::path& at, const fs::path& aside) {
             std::ofstream(aside / "real.save") << "old";
             fs::create_symlink(aside / "real.save", at);
         },
         "link", nullptr, "elsewhere/real.save"},
        {"a relative link to a link to a file",
         [](const fs::path& at, const fs::path& aside) {
             std::ofstream(aside / "real.save") << "old";
             // A relative target is resolved from the folder the link is in. Here out.save leads
             // to hop, hop leads to elsewhere/real.save, and the write has to follow both steps
             // and leave both links in place.
             fs::create_symlink("elsewhere/real.save", at.parent_path() / "hop");
             fs::create_symlink("hop", at);
         },
         "link", nullptr, "elsewhere/real.save"},
        {"a link to nothing",
         [](const fs::path& at, const fs::path& aside) {
             // The target does not exist yet: the write creates it where the link points and does
             // not put a file in the link's place.
             fs::create_symlink(aside / "new.save", at);
         },
         "link", nullptr, "elsewhere/new.save"},
        {"a FIFO", [](const fs::path& at, const fs::path&) { glissade::testing::MakeFifo(at); },
         "fifo", "is a FIFO, not a regular file; it is left as it is", ""},
        {"a link to a device",
         [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/null", at); }, "link",
         "leads to /dev/null, which is a character device, not a regular file", ""},
        {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directories(at); },
         "folder", "is a directory, not a regular file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path here = folder / c.name;
        fs::create_directories(here / "elsewhere");
        const fs::path at = here / "out.save";
        c.make(at, here / "elsewhere");
        // Taken after the case was set up, so that any name added by a refused write shows as a
        // difference.
        const std::vector<std::string> before = NamesIn(here);
        if (c.refusal) {
            try {
                engine::WriteFileAtomic(at, "new");
                // Reached only when the write did not throw. An exception of another type is not
                // caught here and fails the test too.
                ADD_FAILURE() << "written";
            } catch (const engine::FileWriteRefused& e) {
                EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
                // The message names the path the caller gave, also when the trouble is at the far
                // end of a link.
                EXPECT_NE(std::string(e.what()).find(at.string()), std::string::npos) << e.what();
            }
            EXPECT_EQ(NamesIn(here), before);  // no temporary file left either
            EXPECT_EQ(NamesIn(here / "elsewhere"), std::vector<std::string>{});
        } else {
            engine::WriteFileAtomic(at, "new");
            // Read at both ends: the bytes are where the link leads, and the path given to the
            // write shows them too.
            EXPECT_EQ(engine::ReadFile(here / c.writtenAt), "new");
            EXPECT_EQ(engine::ReadFile(at), "new");
        }
        // Checked for writes and refusals alike: a link is still a link and a FIFO still a FIFO.
        EXPECT_EQ(KindAt(at), c.kindAfter);
    }
    // A rename onto the device's path would have put a regular file there.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(FilesTest, AWriteRemovesTheTemporaryFilesAKilledWriterLeftAndNothingElse) {
    fs::create_directories(folder / "data");
    const fs::path data = folder / "data";
    const auto make = [&](const std::string& name) { std::ofstream(data / name) << "partial"; };
    // Only a regular file named after the target, then .tmp, then digits and nothing else may go,
    // and only if no one holds it. The names below each break one part of that rule, apart from
    // the first two.
    make("gameSave.save.tmp123");         // a writer killed before its rename
    make("gameSave.save.tmp4294967295");  // another
    make("gameSave.save.tmp12a");         // not our naming
    make("gameSave.save.tmp");
    make("gameSave.save.tmp-1");
    make("xgameSave.save.tmp5");
    make("settings.save.tmp77");   // another file's: its own next write sees to it
    make("gameSave.save.tmp555");  // held below, as a live writer holds its own
    std::ofstream(folder / "outside") << "keep";
    // This link, the folder and the FIFO below have fitting names but are no regular files, so
    // they stay, and so does the file the link leads to.
    fs::create_symlink(folder / "outside", data / "gameSave.save.tmp666");
    fs::create_directories(data / "gameSave.save.tmp888");
    glissade::testing::MakeFifo(data / "gameSave.save.tmp999");

    const int live = ::open((data / "gameSave.save.tmp555").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    // A flock belongs to the open file, not to the process, so this lock also stands in the way of
    // the write below, although both run in the same process. It is let go when the descriptor is
    // closed.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    engine::WriteFileAtomic(data / "gameSave.save", "saved");
    ::close(live);

    // Of the names made above, just tmp123 and tmp4294967295 are gone.
    EXPECT_EQ(
        NamesIn(data),
        (std::vector<std::string>{
            "gameSave.save", "gameSave.save.tmp", "gameSave.save.tmp-1", "gameSave.save.tmp12a",
            "gameSave.save.tmp555", "gameSave.save.tmp666", "gameSave.save.tmp888",
            "gameSave.save.tmp999", "settings.save.tmp77", "xgameSave.save.tmp5"}));
    EXPECT_EQ(engine::ReadFile(folder / "outside"), "keep");
    // Once its writer is gone, the held one goes at the next write.
    engine::WriteFileAtomic(data / "gameSave.save", "again");
    EXPECT_FALSE(fs::exists(data / "gameSave.save.tmp555"));
}

// A writer killed in the middle of its write, for real: its temporary file stays until the
// next write of the same file, which removes it.
TEST_F(FilesTest, TheNextWriteRemovesWhatAWriterKilledMidWriteLeft) {
    fs::create_directories(folder);
    const fs::path file = folder / "gameSave.save";
    engine::WriteFileAtomic(file, "before");
    // Lists the folder anew at each call, since the writer changes it all the time.
    const auto temporaries = [&] {
        std::vector<std::string> found;
        for (const std::string& name : NamesIn(folder))
            if (name.rfind("gameSave.save.tmp", 0) == 0)
                found.push_back(name);
        return found;
    };
    // Caught between two writes, the writer leaves nothing: then again.
    for (int attempt = 0; attempt < 20 && temporaries().empty(); ++attempt) {
        // The child does nothing but write the same file over and over, until it is killed. A kill
        // can fall just after a rename, when no temporary file exists, which is why there are up
        // to 20 attempts.
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            const std::string big(64 << 20, 'x');  // long enough a write to be caught in it
            for (;;)
                engine::WriteFileAtomic(file, big);
        }
        // Wait for a temporary file to be there: the writer is in the middle of a write.
        bool ended = false;
        while (temporaries().empty() && !ended) {
            // With WNOHANG, waitpid gives 0 while the child is running. Anything else means that
            // it has ended or cannot be waited for, and the loop stops instead of waiting for a
            // file that will not come.
            ended = ::waitpid(writer, nullptr, WNOHANG) != 0;
            std::this_thread::yield();
        }
        // The kill that follows cannot be caught, so the writer gets no chance to clean up.
        // Waiting for its end afterwards makes sure that it is gone, with the locks it held,
        // before the folder is looked at again.
        ASSERT_FALSE(ended) << "the writer ended of itself";
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    }
    // Without a file left behind, the write below would have nothing to remove and the test would
    // show nothing.
    ASSERT_FALSE(temporaries().empty());

    engine::WriteFileAtomic(file, "after");
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    EXPECT_EQ(engine::ReadFile(file), "after");
}

TEST_F(FilesTest, SettingAsideKeepsTheFileUnderADatedNameBesideIt) {
    fs::create_directories(folder / "elsewhere");
    std::ofstream(folder / "elsewhere" / "real.save") << "first";
    fs::create_symlink(folder / "elsewhere" / "real.save", folder / "game.save");
    // Given the link's path, it moves the file the link leads to and returns the new path.
    const fs::path first = engine::SetAside(folder / "game.save", "damaged");
    EXPECT_EQ(first.parent_path(), folder / "elsewhere");  // where the file itself was
    const std::string name = first.filename().string();
    // The time in the name is that of the run, so the sample gives only its length; the start of
    // the name and the place of the T are checked below.
    ASSERT_EQ(name.size(), std::string("real.save.damaged-2027-01-03T120501").size()) << name;
    EXPECT_EQ(name.rfind("real.save.damaged-20", 0), 0u) << name;
    // The T and the six digits of the time are the last seven characters, so the T is at size
    // minus 7.
    EXPECT_EQ(name[name.size() - 7], 'T') << name;
    EXPECT_EQ(engine::ReadFile(first), "first");
    EXPECT_EQ(KindAt(folder / "game.save"), "link");  // the link stays, leading to nothing now

    // A second one within the same second takes the next name; neither is replaced.
    std::ofstream(folder / "elsewhere" / "real.save") << "second";
    const fs::path second = engine::SetAside(folder / "elsewhere" / "real.save", "damaged");
    // Both calls usually fall within one second and would give the same name, and a plain rename
    // would then replace the first file.
    EXPECT_NE(second, first);
    EXPECT_EQ(engine::ReadFile(first), "first");
    EXPECT_EQ(engine::ReadFile(second), "second");

    glissade::testing::MakeFifo(folder / "fifo");
    // Two kinds of failure: what is no regular file is refused and stays in place, while a missing
    // file is reported as a system error.
    EXPECT_THROW(engine::SetAside(folder / "fifo", "damaged"), engine::FileWriteRefused);
    EXPECT_THROW(engine::SetAside(folder / "missing", "damaged"), std::system_error);
    EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
}

}  // namespace
