/*
 * Runs LoadOwnFile and SaveOwnFile as a pair over a table of things that may stand at the path.
 * The flag returned by loading is handed on to saving: true must let the new text take the file's
 * place, false must make the save throw and leave what was there. Each case has its own folder, so
 * set-aside copies from one case are not counted in another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "progress/OwnFile.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// A file that cannot be opened reads as an empty string, so a save that wrote nothing shows up as
// a mismatch.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the player's own files find at the start, and what each lets the next save do.
TEST(OwnFile, EachWayAFileIsFoundSaysWhetherItMayBeWrittenOver) {
    enum class Found { Missing, Good, Damaged, TooLarge, Folder, Link };
    struct Case {
        const char* what;
        Found found;
        // Decides the too-large case alone: the same 100 bytes refuse a later save under Keep and
        // allow it under WriteOverAFile. Folders stay refused even under WriteOverAFile.
        Unreadable unreadable;
        bool decoded;
        bool writable;
    };
    const std::vector<Case> cases = {
        {"missing", Found::Missing, Unreadable::Keep, false, true},
        {"good", Found::Good, Unreadable::Keep, true, true},
        {"damaged, kept aside", Found::Damaged, Unreadable::Keep, false, true},
        {"too large, kept", Found::TooLarge, Unreadable::Keep, false, false},
        {"too large, written over", Found::TooLarge, Unreadable::WriteOverAFile, false, true},
        {"a folder", Found::Folder, Unreadable::WriteOverAFile, false, false},
        {"a link to a folder", Found::Link, Unreadable::WriteOverAFile, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::filesystem::path file = folder.Path() / "own.json";
        switch (c.found) {
            case Found::Missing:
                break;
            case Found::Good:
                std::ofstream(file) << "good";
                break;
            case Found::Damaged:
                std::ofstream(file) << "damaged";
                break;
            case Found::TooLarge:
                // 100 bytes exceed the limit of 64 passed to LoadOwnFile below.
                std::ofstream(file) << std::string(100, 'x');
                break;
            case Found::Folder:
                std::filesystem::create_directory(file);
                break;
            case Found::Link:
                std::filesystem::create_directory(folder.Path() / "elsewhere");
                std::filesystem::create_directory_symlink(folder.Path() / "elsewhere", file);
                break;
        }
        bool decoded = false;
        const bool writable =
            LoadOwnFile(file, 64, "the test's figures", c.unreadable, [&](const std::string& text) {
                // Throwing is how the decoder reports damage; LoadOwnFile takes the exception,
                // keeps the file aside and still answers that the path may be written.
                if (text != "good")
                    throw std::runtime_error("not good");
                decoded = true;
            });
        EXPECT_EQ(decoded, c.decoded);
        EXPECT_EQ(writable, c.writable);
        int aside = 0;
        // Neither "own.json" nor "elsewhere" contains "damaged", so only set-aside copies add to
        // the count.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            aside += entry.path().filename().string().find("damaged") != std::string::npos;
        EXPECT_EQ(aside, c.found == Found::Damaged ? 1 : 0) << "only a damaged file is kept aside";

        if (writable) {
            SaveOwnFile(file, writable, "saved");
            EXPECT_EQ(Read(file), "saved");
        } else {
            EXPECT_THROW(SaveOwnFile(file, writable, "saved"), std::runtime_error);
            if (c.found == Found::TooLarge)
                EXPECT_EQ(Read(file), std::string(100, 'x')) << "what was there is kept";
            else
                EXPECT_FALSE(std::filesystem::is_regular_file(file));
        }
    }
}

}  // namespace
}  // namespace glissade::testing
