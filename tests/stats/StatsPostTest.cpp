// The checks of a post before anything of it is kept: the game's own posts pass, every
// malformed or hostile one is refused with a one-line reason.
#include <gtest/gtest.h>

#include <string>

#include "stats/StatsPost.h"

namespace glissade::stats {
namespace {

// Feeds hand-written posts to CheckPost and looks at what comes back: a parsed post, or none and a
// reason. Accepted posts are read back field by field, with awkward level names and an upper-case
// id among them. Refused ones run through a table that pairs each body with a piece of the reason
// it must get. Bodies that start with this valid three-line head put the fault after it, in the
// level lines or the size. IsPostContentType is checked apart from any body.
const std::string kHead =
    "_Device, Pixel 7\n_AppVersion, 0.1.0\n_User, 0d6e8f3a-5b1c-4e2d-9f00-1a2b3c4d5e6f\n";

TEST(StatsPost, TheGamesOwnPostIsReadWithItsFigures) {
    const PostCheck check =
        CheckPost(kHead + "'first-flick', 3, 4, 12, 40\n'long-haul', 1, 0, 0, 7\n");
    // An ASSERT, because the lines below read through check.post, which holds nothing when the
    // post is refused.
    ASSERT_TRUE(check.post) << check.reason;
    EXPECT_EQ(check.post->device, "Pixel 7");
    EXPECT_EQ(check.post->appVersion, "0.1.0");
    EXPECT_EQ(check.post->player, "0d6e8f3a-5b1c-4e2d-9f00-1a2b3c4d5e6f");
    ASSERT_EQ(check.post->levels.size(), 2u);
    // The four numbers after a name are read by position: 3 starts, 4 moves, 12 seconds, 40
    // seconds in total.
    const LevelFigures& first = check.post->levels[0];
    EXPECT_EQ(first.level, "first-flick");
    EXPECT_EQ(first.starts, 3);
    EXPECT_EQ(first.moves, 4);
    EXPECT_EQ(first.seconds, 12);
    EXPECT_EQ(first.totalSeconds, 40);
    // Zero moves is valid once a level has a start: 'long-haul' has 1 start and 7 seconds in
    // total. The reverse, moves without a start, is refused in the table below.
    EXPECT_EQ(check.post->levels[1].moves, 0);
}

TEST(StatsPost, LevelNamesAreTakenVerbatimQuotesCommasAndSqlIncluded) {
    const std::string names[] = {"it's", "a, b", "'); DROP TABLE figures; --",
                                 "Robert'); DELETE FROM posts WHERE ('1'='1", "\xC3\xA9t\xC3\xA9"};
    for (const std::string& name : names) {
        // Names go in unescaped, so neither the first quote nor the first comma may end one. In
        // "'a, b', 1, 2, 3, 4" there are five commas, and only the last four come before figures.
        const PostCheck check = CheckPost(kHead + "'" + name + "', 1, 2, 3, 4\n");
        ASSERT_TRUE(check.post) << name << ": " << check.reason;
        ASSERT_EQ(check.post->levels.size(), 1u);
        EXPECT_EQ(check.post->levels[0].level, name);
        EXPECT_EQ(check.post->levels[0].totalSeconds, 4);
    }
}

TEST(StatsPost, AnUpperCaseIdIsThePlayersIdInLowerCaseAndCrLfLinesAreRead) {
    // The carriage return must not stick to the id or to the last figure, or the id would fail its
    // check and the figure would not be a whole number.
    const PostCheck check = CheckPost(
        "_Device, X\r\n_AppVersion, 1\r\n_User, 0D6E8F3A-5B1C-4E2D-9F00-1A2B3C4D5E6F\r\n'a', 1, "
        "0, 0, 1\r\n");
    ASSERT_TRUE(check.post) << check.reason;
    EXPECT_EQ(check.post->player, "0d6e8f3a-5b1c-4e2d-9f00-1a2b3c4d5e6f");
    EXPECT_EQ(check.post->levels.at(0).starts, 1);
}

TEST(StatsPost, MalformedAndHostilePostsAreRefusedWithAOneLineReason) {
    struct Case {
        const char* what;
        std::string body;
        const char* reasonHas;
    };
    // Where a body has several faults, the expected piece fixes which one is reported. The body
    // without a device line also has the bad id x, yet the reason must name _Device; the oversized
    // one has an unquoted line, yet must be refused for its size. 2147483648 is 2^31, one more
    // than a signed 32-bit int holds. The version-1 id differs from the one in kHead only in the
    // digit that opens its third group, 1 instead of 4.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"cut in a line", kHead + "'first-flick', 3, 4", "cut short"},
        {"cut in the head", "_Device, Pixel 7\n_AppVer", "cut short"},
        {"only the head's first lines", "_Device, X\n_AppVersion, 1\n", "cut short"},
        {"not UTF-8", kHead + "'caf\xE9', 1, 0, 0, 1\n", "UTF-8"},
        {"an overlong form", kHead + "'\xC0\xAF', 1, 0, 0, 1\n", "UTF-8"},
        {"a surrogate", kHead + "'\xED\xA0\x80', 1, 0, 0, 1\n", "UTF-8"},
        {"a NUL byte", kHead + std::string("'a\0b', 1, 0, 0, 1\n", 17), "NUL"},
        {"a terminal escape", kHead + "'\x1b[2J', 1, 0, 0, 1\n", "control"},
        {"past 64 bits", kHead + "'a', 99999999999999999999999, 0, 0, 1\n", "whole numbers"},
        {"past 31 bits", kHead + "'a', 2147483648, 0, 0, 1\n", "whole numbers"},
        {"negative", kHead + "'a', -1, 0, 0, 1\n", "whole numbers"},
        {"a fraction", kHead + "'a', 1.5, 0, 0, 1\n", "whole numbers"},
        {"three figures", kHead + "'a', 1, 0, 0\n", "whole numbers"},
        {"no figures", kHead + "'a'\n", "whole numbers"},
        {"an unquoted name", kHead + "a, 1, 0, 0, 1\n", "single quotes"},
        {"an empty name", kHead + "'', 1, 0, 0, 1\n", "single quotes"},
        {"solved unstarted", kHead + "'a', 0, 3, 1, 1\n", "without a start"},
        {"a level twice", kHead + "'a', 1, 0, 0, 1\n'a', 2, 0, 0, 1\n", "twice"},
        {"no device line", "_AppVersion, 1\n_User, x\n", "_Device"},
        {"no version", "_Device, X\n_AppVersion, \n_User, x\n", "_AppVersion"},
        {"a version-1 id",
         "_Device, X\n_AppVersion, 1\n_User, 0d6e8f3a-5b1c-1e2d-9f00-1a2b3c4d5e6f\n", "version-4"},
        {"a short id", "_Device, X\n_AppVersion, 1\n_User, 0d6e8f3a\n", "version-4"},
        {"an id of SQL",
         "_Device, X\n_AppVersion, 1\n_User, ' OR 1=1; DROP TABLE players; --       \n",
         "version-4"},
        {"too large", kHead + std::string(kMaxPostBytes, 'a') + "\n", "64 KiB"},
    };
    for (const Case& c : cases) {
        const PostCheck check = CheckPost(c.body);
        // EXPECT lets the loop go on after a failure, so one run shows each failing case, named by
        // its `what`.
        EXPECT_FALSE(check.post) << c.what;
        EXPECT_NE(check.reason.find(c.reasonHas), std::string::npos)
            << c.what << ": " << check.reason;
        EXPECT_EQ(check.reason.find('\n'), std::string::npos) << c.what;
    }
}

TEST(StatsPost, OnlyPlainUtf8TextIsThePostsContentType) {
    // The charset may be absent, and its case and the space before it don't matter, but a charset
    // other than UTF-8 is refused even for text/plain.
    EXPECT_TRUE(IsPostContentType("text/plain; charset=utf-8"));
    EXPECT_TRUE(IsPostContentType("text/plain;charset=UTF-8"));  // what a browser sends
    EXPECT_TRUE(IsPostContentType("text/plain"));
    EXPECT_FALSE(IsPostContentType(""));
    EXPECT_FALSE(IsPostContentType("application/json"));
    EXPECT_FALSE(IsPostContentType("text/plain; charset=iso-8859-1"));
    EXPECT_FALSE(IsPostContentType("multipart/form-data; boundary=x"));
}

}  // namespace
}  // namespace glissade::stats
