// A solved level posts the play statistics to the log server, unless the player turned
// sharing off in Settings: then nothing at all is posted. A real log server on 127.0.0.1
// and the real sender; the level is solved with real physics.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Block.h"
#include "platform/net/CurlTransport.h"
#include "progress/GameSession.h"
#include "reports/LevelLogSend.h"
#include "tests/net/NetPeers.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kMarker = "marker: sent after the level";

class StatisticsChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string missing = PeersMissing();
        if (!missing.empty())
            GTEST_SKIP() << "no test peers: " << missing;
        ::setenv("NO_PROXY", "*", 1);
        server_ = std::make_unique<PeerProcess>(
            std::vector<std::string>{
                kDebianPython,
                (std::filesystem::path(GLISSADE_NET_PEERS) / "http_peer.py").string(), "--events",
                Events().string(), "--status", "200", "--lifetime", "30"},
            folder_.Path() / "peer-errors.txt");
        ReportSettings settings;
        settings.logServerUrl = "http://127.0.0.1:" + std::to_string(server_->Port());
        engine::net::TransferTimeouts timeouts;
        timeouts.connect = 3s;
        timeouts.total = 10s;
        sender_ = std::make_shared<LevelLogSend>(
            settings, std::make_unique<platform::net::CurlTransport>(timeouts));
    }

    // Solves a one-flick level as a player whose preferences share statistics or not.
    void SolveWithSharing(bool share) {
        TempFolder data;
        GameAssets assets = ShippedAssets();
        assets.session = std::make_shared<GameSession>(data.Path());
        assets.session->SavePreferences({share, ""});
        assets.reportSender = sender_;
        LevelHarness level(LevelText("#####\n#a.x#\n#####\n",
                                     "a = { block = \"draggable\" }\nx = { pad = \"target\" }"),
                           assets);
        level.Flick(1, 1, 1, 0);
        ASSERT_TRUE(level.RunUntilIdle());
        ASSERT_TRUE(level.Moves().IsLevelComplete());
        level.RunFrames(5);  // the post goes out at the end of the solving frame
    }

    std::filesystem::path Events() const { return folder_.Path() / "events.jsonl"; }
    std::vector<nlohmann::json> Posts() const { return EventsOf(Events(), "post"); }

    TempFolder folder_;
    std::unique_ptr<PeerProcess> server_;
    std::shared_ptr<LevelLogSend> sender_;
};

TEST_F(StatisticsChoice, SharingOnPostsTheStatisticsOfTheSolvedLevel) {
    SolveWithSharing(true);
    ASSERT_TRUE(WaitFor([&] { return Posts().size() == 1; }, 10s));
    const std::string body = Posts()[0]["body"];
    EXPECT_FALSE(body.empty());
    EXPECT_EQ(body.find(kMarker), std::string::npos);
}

TEST_F(StatisticsChoice, SharingOffPostsNothing) {
    SolveWithSharing(false);
    // The sender posts in order from one worker: once a post sent after the level has
    // arrived, a post of the level would have arrived before it.
    sender_->SendToServer(kMarker);
    ASSERT_TRUE(WaitFor([&] { return !Posts().empty(); }, 10s));
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["body"], kMarker);
}

}  // namespace
}  // namespace glissade::testing
