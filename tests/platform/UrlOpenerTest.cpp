// The desktop's opener of links, run as a real process: what it is handed, and how its
// failure reaches the game.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/UrlOpener.h"

namespace {

// Polls `done` until it holds, for at most ten seconds of the wall clock (the openers are
// processes of their own).
bool WaitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the clock, so it runs at least once and one that already
    // holds returns without a sleep. The steady clock keeps a change of the system time from
    // stretching or cutting the wait.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(UrlOpener, OnlyWebAddressesAndMailLinksAreHandedOn) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme counts in either case, and what follows may hold neither a space nor a line
    // break. "--help" must fail because an opener given it as its argument could take it for an
    // option.
    for (const Case& c :
         {Case{"https://example.com/maker/", true}, Case{"HTTP://example.com", true},
          Case{"mailto:help@example.com?subject=Support", true}, Case{"file:///etc/passwd", false},
          Case{"--help", false}, Case{"example.com", false}, Case{"https://example.com/a b", false},
          Case{"https://example.com/\nsecond", false}, Case{"", false}}) {
        EXPECT_EQ(platform::UrlOpener::Openable(c.url), c.openable) << c.url;
    }
    // This opener would succeed at anything, so the refusal can only come from the check of the
    // address; the count of zero shows that no process was started for it.
    platform::UrlOpener opener({"/bin/true"});
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_EQ(opener.Running(), 0u);
}

TEST(UrlOpener, AnOpenerThatEndsInFailureIsReportedAndOneThatSucceedsIsNot) {
    platform::UrlOpener works({"/bin/true"});
    ASSERT_TRUE(works.Open("https://example.com/one"));
    std::vector<std::string> failed;
    // What Poll returns is collected before Running is read, so a failure reported in the round
    // that brings the count to zero is still kept.
    ASSERT_TRUE(WaitFor([&] {
        for (const std::string& url : works.Poll())
            failed.push_back(url);
        return works.Running() == 0;
    }));
    EXPECT_TRUE(failed.empty());

    // xdg-open's "no program to open it with".
    platform::UrlOpener fails({"/bin/sh", "-c", "exit 3", "opener"});
    // Open is true here too: it only says that the process started, and the exit code 3 comes out
    // later through Poll.
    ASSERT_TRUE(fails.Open("https://example.com/two"));
    ASSERT_TRUE(WaitFor([&] {
        for (const std::string& url : fails.Poll())
            failed.push_back(url);
        return fails.Running() == 0;
    }));
    EXPECT_EQ(failed, std::vector<std::string>{"https://example.com/two"});

    // No opener at all: refused at once.
    platform::UrlOpener missing({"/nonexistent/opener"});
    EXPECT_FALSE(missing.Open("https://example.com/three"));
}

TEST(UrlOpener, TheWindowTellsTheGameWhenItsOpenerFails) {
    engine::Engine engine;
    engine.RegisterScene(0, "empty", [](engine::Scene&) {});
    engine.LoadSceneNow(0);
    platform::WindowOptions options = platform::WindowOptions::Offscreen(320, 240);
    options.urlOpener = {"/bin/false"};
    platform::SdlFrontEnd frontEnd(engine, options);
    std::vector<std::string> failed;
    // Subscribed before the first OpenUrl, so no report can come too early to be heard; the frames
    // run below are what bring it.
    engine.Platform().urlOpenFailed.Subscribe(
        [&](const std::string& url) { failed.push_back(url); });
    EXPECT_TRUE(engine.Platform().OpenUrl("https://example.com/page"));
    EXPECT_FALSE(engine.Platform().OpenUrl("file:///etc/passwd"));
    ASSERT_TRUE(WaitFor([&] {
        frontEnd.RunFrame();
        return !failed.empty();
    }));
    EXPECT_EQ(failed, std::vector<std::string>{"https://example.com/page"});
}

}  // namespace
