// Every command that writes a file the user names, aimed at what is no regular file: the
// command refuses, says why, exits with 1, and leaves the thing as it was; a link to a file
// is written through and stays a link.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/RunGlissade.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

namespace fs = std::filesystem;

TEST(OutputPaths, EveryWriterRefusesADeviceOrAFifoAndWritesThroughALink) {
    TempFolder folder;
    const std::string data = "--data-dir '" + (folder.Path() / "home").string() + "' ";
    // Each writer: its command line up to the path it writes, and the file's kind.
    struct Writer {
        const char* name;
        std::string command;
        const char* extension;
    };
    const std::vector<Writer> writers = {
        {"solve --record", "solve first-flick --record ", ".json"},
        {"simulate --record", "simulate first-flick --flick 1,1,1,0 --record ", ".json"},
        {"levels --markdown", "levels --markdown ", ".md"},
        {"levels --chart", "levels --chart ", ".svg"},
        {"screenshot --out", "screenshot first-flick --size 64x64 --out ", ".png"},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const fs::path here = folder.Path() / (std::string(w.name).substr(0, 6) + w.extension);
        fs::create_directories(here);
        const fs::path fifo = here / (std::string("fifo") + w.extension);
        const fs::path device = here / (std::string("null") + w.extension);
        const fs::path link = here / (std::string("link") + w.extension);
        const fs::path real = here / (std::string("real") + w.extension);
        MakeFifo(fifo);
        fs::create_symlink("/dev/null", device);
        engine::WriteFileAtomic(real, "old");
        fs::create_symlink(real.filename(), link);

        for (const fs::path& refused : {fifo, device}) {
            SCOPED_TRACE(refused.filename().string());
            const auto r = RunGlissade(data + w.command + "'" + refused.string() + "'");
            EXPECT_EQ(r.status, 1) << r.out;
            EXPECT_NE(r.out.find("not a regular file"), std::string::npos) << r.out;
        }
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(device)));
        EXPECT_TRUE(fs::is_character_file("/dev/null"));

        const auto r = RunGlissade(data + w.command + "'" + link.string() + "'");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_GT(fs::file_size(real), 3u);
        // Nothing else was left in the folder: no temporary file, no file in a link's place.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(here))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names.size(), 4u) << ::testing::PrintToString(names);
    }
}

}  // namespace
}  // namespace glissade::testing
