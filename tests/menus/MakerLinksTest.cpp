/*
 * Tests the reading of the links file, which holds one page and one mail address. Each case writes
 * a small file to a temporary folder of its own and loads it: good values must come back
 * unchanged, and bad ones must raise a ContentError whose message contains the file's path. The
 * last test loads the file shipped with the game.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/ContentError.h"
#include "content/GameAssets.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// The label goes into the failure trace. The two values are written between quotes without
// escaping, so a case holding a quote or a backslash would damage the file instead of testing the
// value.
struct LinksCase {
    const char* what;
    std::string instagram;
    std::string support;
    bool accepted;
};

TEST(MakerLinks, TheLinksFileTakesAnHttpsPageAndAPlainMailAddressOnly) {
    // The address ends up between "mailto:" and "?subject=Support", so a '?', '&' or ',' inside it
    // could add fields or recipients to the mail. That is why such addresses are refused although
    // they contain an at sign.
    const LinksCase cases[] = {
        {"plain", "https://www.example.com/maker/", "help@example.com", true},
        {"a dotted address", "https://example.com", "first.last+games@mail.example.org", true},
        {"a query in the address", "https://example.com", "help@example.com?cc=x@y.z", false},
        {"a second field", "https://example.com", "help@example.com&body=hi", false},
        {"a space", "https://example.com", "help @example.com", false},
        {"two at signs", "https://example.com", "help@evil@example.com", false},
        {"no at sign", "https://example.com", "help.example.com", false},
        {"nothing before the at sign", "https://example.com", "@example.com", false},
        {"a list of recipients", "https://example.com", "a@example.com,b@example.com", false},
        {"a plain http page", "http://example.com/maker", "help@example.com", false},
        {"another scheme", "file:///etc/passwd", "help@example.com", false},
        {"a space in the page", "https://example.com/a b", "help@example.com", false},
        {"an empty page", "", "help@example.com", false},
    };
    for (const LinksCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::filesystem::path file = folder.Path() / "links.toml";
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the load below.
        std::ofstream(file) << "instagram = \"" << c.instagram << "\"\nsupport = \"" << c.support
                            << "\"\n";
        if (c.accepted) {
            const MakerLinks links = LoadMakerLinks(file);
            EXPECT_EQ(links.instagramPage, c.instagram);
            EXPECT_EQ(links.supportAddress, c.support);
            continue;
        }
        // A try block rather than EXPECT_THROW, because the message is checked too. An exception
        // of another type is not caught here and fails the test.
        try {
            LoadMakerLinks(file);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
}

TEST(MakerLinks, AMissingDamagedOrOverfullFileIsAContentErrorNamingIt) {
    const char* const contents[] = {
        "instagram = \"https://example.com\"\n",                              // no support address
        "support = \"help@example.com\"\n",                                   // no page
        "instagram = \"https://example.com\"\nsupport = 42\n",                // not text
        "instagram = \"https://example.com\"\nsupport = \"a@b.c\"\nx = 1\n",  // unknown key
        "instagram = \"https://example.com\nsupport",                         // not TOML
    };
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        TempFolder folder;
        const std::filesystem::path file = folder.Path() / "links.toml";
        std::ofstream(file) << content;
        try {
            LoadMakerLinks(file);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
    // A folder with nothing in it: a missing file must give the same type of error as a damaged
    // one.
    TempFolder empty;
    EXPECT_THROW(LoadMakerLinks(empty.Path() / "links.toml"), ContentError);
}

TEST(MakerLinks, TheShippedLinksLoad) {
    const MakerLinks links = LoadMakerLinks(DefaultContentFolder() / "links.toml");
    // Tests the form rather than the exact values, so the shipped links can change without a
    // change here.
    EXPECT_TRUE(links.instagramPage.starts_with("https://"));
    EXPECT_NE(links.supportAddress.find('@'), std::string::npos);
}

}  // namespace
}  // namespace glissade::testing
