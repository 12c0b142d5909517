/*
 * Checks the ending of the final level, first in parts and then as a whole. A block that passes
 * over the Quintor has the completion saved and starts a cut scene; the curtain, once active,
 * removes the player's block, fades the zappers in, pushes the remaining blocks into them one
 * after another and opens the credits. Most tests of the curtain switch it on directly, so they
 * need neither the cut scene nor a solved level. The session writes to a temporary folder, while
 * captured log lines and movement events show the order of steps that leave no other trace. The
 * last tests check which quintor and curtain layouts the loader accepts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/TimelinePlayer.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/SceneManager.h"
#include "gadgets/BlockZapper.h"
#include "gadgets/FinalCurtain.h"
#include "gadgets/Quintor.h"
#include "menus/MainMenu.h"
#include "progress/GameSession.h"
#include "progress/IReportSender.h"
#include "progress/SaveGameFile.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// Both a and b are plain draggable blocks. Two letters let a test name the one the curtain treats
// as the player's apart from the others.
constexpr const char* kLegend =
    "a = { block = \"draggable\" }\n"
    "b = { block = \"draggable\" }\n"
    "Q = { pad = \"quintor\" }\n"
    "z = { pad = \"zapper\", curtain = true }";

// Two blocks that can each pass over the Quintor: a along the top row, b up its column.
constexpr std::string_view kTwoWays =
    "#######\n"
    "#a.Q..#\n"
    "#.....#\n"
    "#..b..#\n"
    "#zzzzz#\n"
    "#######\n";

// Counts the reports meant for the server, so a test can see whether a completion was recorded a
// second time. E-mails are dropped.
struct Posts : IReportSender {
    int count = 0;
    void SendEmail(const std::string&, const std::string&) override {}
    void SendToServer(const std::string&) override { ++count; }
};

// Every info line of the log while it lives.
struct LogLines {
    std::vector<std::string> lines;
    // The callback holds this, so the object must stay where it was made. The lines are declared
    // first so that they exist before the capture starts and are destroyed after it ends.
    engine::log::Capture capture{[this](engine::log::Level level, std::string_view line) {
        if (level == engine::log::Level::Info)
            lines.emplace_back(line);
    }};
    // Counts whole lines equal to the text, whereas Starting accepts longer lines with that
    // beginning.
    int Count(std::string_view text) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), std::string(text)));
    }
    std::vector<std::string> Starting(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        }
        return found;
    }
};

// The pushes the curtain gives, in order: where each block stood and which way it went
// (read once the move is under way, as the block takes its direction after the start event).
struct PushLog {
    // The height is stored when the move starts, while the direction stays empty until Run reads
    // it. The handle allows for a block that is zapped while its push is still on record.
    struct Push {
        float y = 0;
        engine::Handle<Block> block;
        std::optional<engine::Vec3> direction;
    };
    std::vector<Push> pushes;
    // Only the blocks found at this moment are watched, so copies must be made beforehand. The
    // callbacks hold this, so the log has to outlive the running of the scene.
    void Watch(engine::Scene& scene) {
        for (Block* block : scene.FindObjectsOfType<Block>()) {
            block->EveryMovementBeforeStarted.Subscribe([this](Block& b) {
                pushes.push_back({b.GetEntity().Position().y, engine::HandleTo(&b), {}});
            });
        }
    }
    void Run(LevelHarness& level, int frames) {
        for (int i = 0; i < frames; ++i) {
            level.RunFrames(1);
            for (Push& push : pushes) {
                // Runs after each frame and fills only what is still empty, so a direction once
                // read is kept when the block later moves another way. A push whose block has
                // already gone is left without one.
                if (!push.direction && push.block)
                    push.direction = push.block->MovementDirectionTransformed();
            }
        }
    }
};

// The final level's ending in a session of its own, with a home screen and a credits
// screen to go to.
struct Finale {
    // The level is the last member, so the folder, session, posts and assets already exist when
    // WithSession runs inside this initialiser. Moving the level above them would hand it members
    // not yet constructed. The two extra scenes must be registered before an ending asks to load
    // them.
    explicit Finale(std::string_view map, std::string_view legend = kLegend)
        : level(LevelText(map, UsedLegend(map, legend), "\"Quintor\""), WithSession()) {
        level.engine.RegisterScene(kHomeBuildIndex, "home",
                                   [](engine::Scene& scene) { scene.CreateEntity("Home"); });
        level.engine.RegisterScene(kCreditsBuildIndex, "credits",
                                   [](engine::Scene& scene) { scene.CreateEntity("Credits"); });
    }
    // Fills the member and returns it by reference, so tests can later compare colours with the
    // very assets the level was given.
    const GameAssets& WithSession() {
        assets = ShippedAssets();
        assets.session = session;
        assets.reportSender = posts;
        return assets;
    }
    Quintor& TheQuintor() { return *level.Scene().FindObjectOfType<Quintor>(); }
    // May be null, when the scene has no timeline player to find; one test relies on that after
    // the curtain has opened.
    engine::TimelinePlayer* CutScene() {
        return level.Scene().FindObjectOfType<engine::TimelinePlayer>();
    }
    // The curtain is inactive until the ending reaches it, hence the argument that includes
    // inactive objects in the search.
    FinalCurtain& Curtain() { return *level.Scene().FindObjectOfType<FinalCurtain>(true); }
    // Reads the save file afresh each time, so a true result means the completion was written to
    // disk and is not merely held by the session.
    bool OnDisk() {
        return SaveGameFile::Load(folder.Path() / "gameSave.save")
            .IsLevelCompleted(level.level.reference);
    }
    int SceneIndex() { return level.Scene().BuildIndex(); }
    // Runs until the credits are loaded; gives the frames it took, or none.
    std::optional<int> RunToCredits(int maxFrames = 60 * 60) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            level.RunFrames(1);
            if (SceneIndex() == kCreditsBuildIndex)
                return frame;
        }
        return std::nullopt;
    }

    TempFolder folder;
    std::shared_ptr<GameSession> session = std::make_shared<GameSession>(folder.Path());
    std::shared_ptr<Posts> posts = std::make_shared<Posts>();
    GameAssets assets;
    LevelHarness level;
};

// Block a runs from {1, 1} over the Quintor at {3, 1} to {5, 1}, then b goes up column 3 onto the
// same square. The second arrival must leave the timeline, the reports and the saved move count as
// they were.
TEST(Quintor, TheFirstBlockRecordsTheCompletionBeforeTheCutSceneStartsAndASecondChangesNothing) {
    Finale f(kTwoWays);
    engine::TimelinePlayer* cutScene = f.CutScene();
    ASSERT_NE(cutScene, nullptr);
    int stops = 0;
    cutScene->Stopped.Subscribe([&] { ++stops; });
    bool savedWhenPlayed = false;

    f.level.Flick(1, 1, 1, 0);  // a slides over the Quintor to the far wall
    // One frame at a time, so the disk is read on the first frame in which the cut scene is seen
    // playing. A larger step could hide a save that came late.
    for (int frame = 0; frame < 120 && !cutScene->Playing(); ++frame)
        f.level.RunFrames(1);
    ASSERT_TRUE(cutScene->Playing());
    savedWhenPlayed = f.OnDisk();
    EXPECT_TRUE(savedWhenPlayed);
    EXPECT_TRUE(f.TheQuintor().AlreadyRun());
    ASSERT_TRUE(f.level.RunUntilIdle());
    EXPECT_TRUE(f.level.Moves().IsLevelComplete());
    EXPECT_TRUE(f.level.Moves().Busy());  // the player moves nothing more
    f.level.RunFrames(2);
    const int postsAfterFirst = f.posts->count;
    const double playedBefore = cutScene->Time();

    // The testers start moves directly, past the player's rules: b runs up over it too.
    f.level.Flick(3, 3, 0, -1);
    // Sixty frames are one second of play, so a timeline left alone gains about 1.0, more than the
    // 0.9 asked for below. One started again by b would fall back towards zero.
    f.level.RunFrames(60);
    EXPECT_EQ(f.level.SquareOf(f.level.RequireBlockAt(3, 1)).row, 1);
    EXPECT_TRUE(cutScene->Playing());
    EXPECT_GT(cutScene->Time(), playedBefore + 0.9);  // not started again
    EXPECT_EQ(f.posts->count, postsAfterFirst);       // the completion not recorded again
    EXPECT_EQ(stops, 0);
    const SaveGameFile saved = SaveGameFile::Load(f.folder.Path() / "gameSave.save");
    // A missing entry would read as 0, so 1 shows both that the level has an entry and that the
    // second flick did not change it.
    EXPECT_EQ(saved.movesToCompleteLevel.ValueOr("test", 0), 1);  // the move that reached it
}

TEST(Quintor, TheCompletionStaysSavedWhenThePlayerLeavesDuringTheCutScene) {
    Finale f(kTwoWays);
    f.level.Flick(1, 1, 1, 0);
    ASSERT_TRUE(f.level.RunUntilIdle());
    f.level.RunFrames(30);
    ASSERT_TRUE(f.CutScene()->Playing());
    // Leaves in mid-scene, before the timeline has stopped. The completion therefore cannot depend
    // on the cut scene reaching its end.
    f.level.Scene().FindObjectOfType<SceneManager>()->LevelCompleted(false);  // Back
    for (int frame = 0; frame < 120 && f.SceneIndex() != kHomeBuildIndex; ++frame)
        f.level.RunFrames(1);
    ASSERT_EQ(f.SceneIndex(), kHomeBuildIndex);
    EXPECT_TRUE(f.OnDisk());
    EXPECT_TRUE(f.session->SaveGame().IsLevelCompleted(f.level.level.reference));
}

// Block b starts at {3, 4} and is stopped at {3, 3} by a on {3, 2}, so its body never gets to the
// Quintor on {3, 1}.
TEST(Quintor, OnlyABlockStartsTheCutSceneNotTheWarningAreaAheadOfIt) {
    // b stops right below the Quintor's square against a: its warning area reaches the
    // Quintor, its body does not.
    Finale f(
        "#######\n"
        "#..Q..#\n"
        "#..a..#\n"
        "#.....#\n"
        "#..b..#\n"
        "#zzzzz#\n"
        "#######\n");
    f.level.Flick(3, 4, 0, -1);
    ASSERT_TRUE(f.level.RunUntilIdle());
    EXPECT_EQ(f.level.SquareOf(f.level.RequireBlockAt(3, 3)).row, 3);
    EXPECT_FALSE(f.TheQuintor().AlreadyRun());
    EXPECT_FALSE(f.CutScene()->Playing());
    EXPECT_FALSE(f.level.Moves().IsLevelComplete());
}

// The first fade step is taken during activation and one more in each frame: 1/30 at once, 2/30
// after one frame and 30/30 after 28 more. The frame after that looks for the remaining blocks and
// finds only b.
TEST(FinalCurtain, TakesThePlayersBlockAwayAndFadesTheZappersInOverThirtyFrames) {
    Finale f(kTwoWays);
    // A handle rather than a reference, because the block is destroyed during the test and the
    // handle can then be seen to be empty.
    engine::Handle<Block> player = engine::HandleTo(f.level.BlockAt(1, 1));
    ASSERT_TRUE(player);
    ASSERT_EQ(f.Curtain().DraggableBlock, player.Get());
    // The zappers start inactive, so a search without this argument would not be able to list them
    // before the curtain opens.
    std::vector<BlockZapper*> zappers = f.level.Scene().FindObjectsOfType<BlockZapper>(true);
    ASSERT_EQ(zappers.size(), 5u);
    for (BlockZapper* zapper : zappers)
        EXPECT_FALSE(zapper->GetEntity().ActiveInHierarchy());

    LogLines log;
    // Activation does its work inside this call. The log line, the active zappers and the first
    // fade step are all checked before a frame has run.
    f.Curtain().GetEntity().SetActive(true);
    EXPECT_EQ(log.Count("FinalCurtain KillBlocks"), 1);
    auto alpha = [&] {
        return zappers.front()->GetComponent<engine::SpriteRenderer>()->GetColor().a;
    };
    EXPECT_TRUE(zappers.front()->GetEntity().ActiveInHierarchy());
    EXPECT_NEAR(alpha(), 1.0f / 30, 1e-6f);
    f.level.RunFrames(1);
    EXPECT_FALSE(player);  // removed at the end of the frame
    EXPECT_EQ(f.CutScene(), nullptr);
    EXPECT_NEAR(alpha(), 2.0f / 30, 1e-6f);
    f.level.RunFrames(28);
    EXPECT_NEAR(alpha(), 1.0f, 1e-6f);
    EXPECT_TRUE(log.Starting("Found").empty());  // not before the fade is done
    f.level.RunFrames(1);
    EXPECT_EQ(log.Starting("Found"), std::vector<std::string>{"Found 1 blocks"});
    for (BlockZapper* zapper : zappers) {
        EXPECT_TRUE(zapper->GetEntity().ActiveInHierarchy());
        const engine::Color colour = zapper->GetComponent<engine::SpriteRenderer>()->GetColor();
        const engine::Color scheme =
            f.assets.colorSchemeManager->colorSchemes.at(0).zapper;  // its hue is kept
        EXPECT_NEAR(colour.r, scheme.r, 1e-6f);
        EXPECT_NEAR(colour.g, scheme.g, 1e-6f);
        EXPECT_NEAR(colour.b, scheme.b, 1e-6f);
    }
}

TEST(FinalCurtain, PushesTheBlockNearestTheBottomEdgeFirstTowardsIt) {
    // The blocks are placed by hand: one a little above the board's bottom edge, one far
    // below it, with a zapper just above that one to catch it.
    constexpr std::string_view kMap =
        "########\n"
        "#Q.....#\n"
        "#......#\n"
        "#..a.b.#\n"
        "#......#\n"
        "#zzzzzz#\n"
        "########\n";
    Finale f(kMap);
    Block& upper = f.level.RequireBlockAt(5, 3);
    upper.GetEntity().SetPosition({5.5f, 2.5f, 0});
    // The copy keeps the same parent and is made before Watch is called, since a block added later
    // would not be logged.
    engine::Entity& far = f.level.Scene().Copy(upper.GetEntity(), upper.GetEntity().Parent());
    far.SetPosition({2.5f, -1.5f, 0});
    f.level.Scene().FindObjectsOfType<BlockZapper>(true).front()->GetEntity().SetPosition(
        {2.5f, -0.5f, 0});
    f.level.RunFrames(1);

    PushLog pushes;
    pushes.Watch(f.level.Scene());
    LogLines log;
    f.Curtain().GetEntity().SetActive(true);
    // Thirty frames for the fade and then five seconds at 60 frames each, which has to be enough
    // for both pushes and the wait before the credits.
    pushes.Run(f.level, 30 + 5 * 60);
    ASSERT_GE(pushes.pushes.size(), 2u);
    EXPECT_FLOAT_EQ(pushes.pushes[0].y, -1.5f);
    ASSERT_TRUE(pushes.pushes[0].direction.has_value());
    // World y grows upwards, so +1 here is up. That is the reverse of a flick, where a positive dy
    // goes down the map.
    EXPECT_NEAR(pushes.pushes[0].direction->y, 1, 1e-5f);
    EXPECT_FLOAT_EQ(pushes.pushes[1].y, 2.5f);
    ASSERT_TRUE(pushes.pushes[1].direction.has_value());
    EXPECT_NEAR(pushes.pushes[1].direction->y, -1, 1e-5f);
    const std::vector<std::string> closest = log.Starting("Closest block is");
    ASSERT_GE(closest.size(), 2u);
    EXPECT_EQ(closest[0], "Closest block is Block at (2.5, -1.5, 0.0)");
    EXPECT_EQ(closest[1], "Closest block is Block at (5.5, 2.5, 0.0)");
    // Collects the two kinds of line in the order they were logged. Counting each kind on its own
    // would not show which push came first.
    const std::vector<std::string> moving = [&] {
        std::vector<std::string> m;
        for (const std::string& line : log.lines) {
            if (line == "Moving up" || line == "Moving down")
                m.push_back(line);
        }
        return m;
    }();
    ASSERT_GE(moving.size(), 2u);
    EXPECT_EQ(moving[0], "Moving up");
    EXPECT_EQ(moving[1], "Moving down");
    EXPECT_EQ(f.SceneIndex(), kCreditsBuildIndex);
}

// The edge itself belongs to the upward side: 0.01 still goes down, while exactly 0 goes up.
TEST(FinalCurtain, ABlockAboveTheBottomEdgeGoesDownAndOneOnItOrBelowGoesUp) {
    struct Case {
        float y;
        const char* line;
        float dy;
    };
    const Case cases[] = {{3.5f, "Moving down", -1},
                          {0.01f, "Moving down", -1},
                          {0.0f, "Moving up", 1},
                          {-0.5f, "Moving up", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Finale f(
            "#######\n"
            "#a.Q..#\n"
            "#.....#\n"
            "#..b..#\n"
            "#zzzzz#\n"
            "#######\n");
        Block& block = f.level.RequireBlockAt(3, 3);
        // An x of 3.5 keeps the block in the middle of column 3, and only its height changes from
        // case to case.
        block.GetEntity().SetPosition({3.5f, c.y, 0});
        f.level.RunFrames(1);
        PushLog pushes;
        pushes.Watch(f.level.Scene());
        LogLines log;
        f.Curtain().GetEntity().SetActive(true);
        // The fade is full after 29 frames and the search comes in the 30th, so 31 leaves one more
        // in which to read the direction.
        pushes.Run(f.level, 31);
        ASSERT_FALSE(pushes.pushes.empty());
        const std::optional<engine::Vec3> pushed = pushes.pushes.front().direction;
        ASSERT_TRUE(pushed.has_value());
        EXPECT_NEAR(pushed->y, c.dy, 1e-5f);
        EXPECT_NEAR(pushed->x, 0, 1e-5f);
        EXPECT_EQ(log.Count(c.line), 1);
    }
}

TEST(FinalCurtain, OpensTheCreditsAfterTheWaitThatFollowsTheLastBlock) {
    Finale f(kTwoWays);
    engine::Handle<Block> last = engine::HandleTo(f.level.BlockAt(3, 3));
    LogLines log;
    f.Curtain().GetEntity().SetActive(true);
    int frame = 0;
    std::optional<int> gone;
    // Notes the first frame in which the block is gone and goes on to the credits. The bound of 20
    // seconds keeps a curtain that never finishes from hanging the test.
    for (; frame < 20 * 60 && f.SceneIndex() != kCreditsBuildIndex; ++frame) {
        f.level.RunFrames(1);
        if (!last && !gone)
            gone = frame;
    }
    ASSERT_EQ(f.SceneIndex(), kCreditsBuildIndex);
    ASSERT_TRUE(gone.has_value());
    // The counter has already moved one past the frame that loaded the credits. If the block goes
    // in frame 100 and the credits come in frame 160, this gives 61 frames, about 1.02 seconds;
    // the margins below absorb such steps.
    const double waited = (frame - *gone) / 60.0;
    EXPECT_GE(waited, FinalCurtain::kShortestWait - 0.05);
    EXPECT_LE(waited, FinalCurtain::kLongestWait + 0.1);
    // The curtain searches again after each push, and the search that finds no block is what leads
    // to the credits.
    EXPECT_EQ(log.Starting("Found"),
              (std::vector<std::string>{"Found 1 blocks", "Found 0 blocks"}));
}

// The map holds five blocks, and the curtain removes a as the player's, which leaves four to push.
// Their start frames and the frame of the credits form a list that reflects each wait between
// them.
TEST(FinalCurtain, TheSameSeedWaitsTheSameAndAnotherSeedOtherwise) {
    constexpr std::string_view kMany =
        "########\n"
        "#a.Q...#\n"
        "#.b..b.#\n"
        "#b..b..#\n"
        "#zzzzzz#\n"
        "########\n";
    auto pushFrames = [&](std::uint32_t seed) {
        Finale f(kMany);
        // The generator is replaced before the curtain is activated, so the waits are drawn from
        // the given seed from the first one on.
        f.level.engine.UseRandom(std::make_shared<engine::Random>(seed));
        std::vector<int> frames;
        int frame = 0;
        for (Block* block : f.level.Scene().FindObjectsOfType<Block>())
            block->EveryMovementBeforeStarted.Subscribe([&](Block&) { frames.push_back(frame); });
        f.Curtain().GetEntity().SetActive(true);
        for (; frame < 30 * 60 && f.SceneIndex() != kCreditsBuildIndex; ++frame)
            f.level.RunFrames(1);
        EXPECT_EQ(f.SceneIndex(), kCreditsBuildIndex);
        // The last entry marks the arrival of the credits, so the final wait is compared along
        // with those between the pushes.
        frames.push_back(frame);
        return frames;
    };
    const std::vector<int> first = pushFrames(7);
    EXPECT_EQ(first.size(), 5u);  // four pushes, then the credits
    EXPECT_EQ(pushFrames(7), first);
    // One differing frame is enough. Both seeds are fixed, so the outcome does not vary from run
    // to run.
    EXPECT_NE(pushFrames(8), first);
}

// The shipped final level, from its solution through the cut scene and the curtain to the
// credits, with real physics.
TEST(Finale, TheShippedLevelPlaysFromItsSolutionToTheCredits) {
    const auto text = engine::ReadFile(DefaultContentFolder() / "levels" / "finale.toml");
    ASSERT_TRUE(text.has_value());
    TempFolder folder;
    auto session = std::make_shared<GameSession>(folder.Path());
    GameAssets assets = ShippedAssets();
    assets.session = session;
    LevelHarness level(*text, assets);
    level.engine.RegisterScene(kCreditsBuildIndex, "credits",
                               [](engine::Scene& scene) { scene.CreateEntity("Credits"); });
    // Each row is the column, row, dx and dy of one flick. The order matters, because later rows
    // name squares that blocks reach through earlier ones.
    const int solution[][4] = {{1, 2, 1, 0}, {8, 4, -1, 0}, {8, 2, 0, 1},  {1, 6, 1, 0},
                               {2, 4, 0, 1}, {7, 6, -1, 0}, {8, 6, -1, 0}, {4, 6, 0, -1}};
    LogLines log;
    for (const auto& flick : solution) {
        // Checked before every flick, so the level may not count as complete until the eighth and
        // last has been played.
        ASSERT_FALSE(level.Moves().IsLevelComplete());
        level.Flick(flick[0], flick[1], flick[2], flick[3]);
        ASSERT_TRUE(level.RunUntilIdle());
    }
    EXPECT_TRUE(level.Moves().IsLevelComplete());
    EXPECT_TRUE(session->SaveGame().IsLevelCompleted(level.level.reference));
    EXPECT_EQ(session->SaveGame().movesToCompleteLevel.ValueOr(level.level.reference.guid, 0), 8);
    // From here no input is given: the cut scene, the curtain and the credits must follow on their
    // own within 3600 frames, one minute of play.
    ASSERT_TRUE(level.engine.RunUntil(
        [&] { return level.Scene().BuildIndex() == kCreditsBuildIndex; }, 60 * 60));
    EXPECT_EQ(log.Count("FinalCurtain KillBlocks"), 1);
    EXPECT_EQ(log.Count("Quintor cut scene stopped"), 1);
    const std::vector<std::string> found = log.Starting("Found");
    ASSERT_FALSE(found.empty());
    // The first search after the fade finds two blocks and the last finds none. The searches
    // between are left open.
    EXPECT_EQ(found.front(), "Found 2 blocks");
    EXPECT_EQ(found.back(), "Found 0 blocks");
}

}  // namespace
}  // namespace glissade::testing

namespace glissade::testing {
namespace {

// What the loader says about a level text, or "accepted".
std::string Refusal(const std::string& text) {
    // An accepted level gives a text that matches none of the expected messages, so it fails its
    // case with a readable result. Only content errors are turned into text; other exceptions pass
    // through to the test.
    try {
        ParseLevel(text, "bad.toml", 6, LevelUse::RuleBoard);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "accepted";
}

TEST(FinaleLevelFile, MisusedQuintorsAndCurtainZappersAreRefusedWhereTheyStand) {
    const std::string quintor = "Q = { pad = \"quintor\" }";
    const std::string curtain = "z = { pad = \"zapper\", curtain = true }";
    const std::string block = "a = { block = \"draggable\" }";
    // Legend entries are written one per line in the order given, so moving an entry in a case
    // also moves the line number its message must name.
    auto text = [](std::string_view map, std::vector<std::string> legend,
                   std::string_view gadgets = "\"Quintor\"") {
        std::string lines;
        for (const std::string& line : legend)
            lines += line + "\n";
        return LevelText(map, lines, gadgets);
    };
    // The map's first row is on line 7 of these texts, the legend's first entry on line
    // 9 + the map's height.
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // the start of the message
    };
    const Case cases[] = {
        {"a curtain zapper without a quintor",
         text("#####\n#a..#\n#zzz#\n#####\n", {block, curtain}),
         "bad.toml:14:5: legend 'z' places curtain zappers, but the level has no quintor"},
        {"curtain on a stop pad",
         text("#####\n#aQs#\n#####\n", {block, quintor, "s = { pad = \"stop\", curtain = true }"},
              "\"Quintor\", \"FloorStop\""),
         "bad.toml:14:31: 'curtain' is for zappers; legend 's' places none"},
        {"curtain not a truth value",
         text("#####\n#aQ.#\n#zzz#\n#####\n",
              {block, quintor, "z = { pad = \"zapper\", curtain = 1 }"}),
         "bad.toml:15:33: 'curtain' must be true or false"},
        {"a quintor without its gadget",
         text("#####\n#aQ.#\n#zzz#\n#####\n", {block, quintor, curtain}, ""),
         "bad.toml:14:13: a quintor pad needs \"Quintor\" in 'gadgets'"},
        {"two quintors", text("######\n#aQQ.#\n#zzzz#\n######\n", {block, quintor, curtain}),
         "bad.toml:8:4: a level has one quintor at most"},
        {"a wall in the way down",
         text("#####\n#aQ.#\n##..#\n#zzz#\n#####\n", {block, quintor, curtain}),
         "bad.toml:8:2: a block here would not reach a zapper"},
        {"no zapper at a column's foot",
         text("#####\n#aQ.#\n#zz.#\n#####\n", {block, quintor, curtain}),
         "bad.toml:8:4: a block here would not reach a zapper"},
        {"a rotation pad in the way down",
         text("#####\n#aQ.#\n#..r#\n#zzz#\n#####\n",
              {block, quintor, curtain, "r = { pad = \"rotate\", rotate = 90 }"},
              "\"Quintor\", \"FloorRotateNonStopping\""),
         "bad.toml:8:4: a block here would not reach a zapper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string said = Refusal(c.text);
        // Only the beginning is compared, so a message may go on after the expected part.
        EXPECT_EQ(said.rfind(c.expected, 0), 0u) << said;
    }
}

// Unlike the rotation pad refused above, a stop pad between a square and the zapper below it is
// allowed. The gadget list names no zapper gadget although the map has three zappers.
TEST(FinaleLevelFile, CurtainZappersNeedNoZapperGadgetAndStopPadsMayStandInTheWay) {
    const LevelData level =
        ParseLevel(LevelText("#####\n#aQ.#\n#.s.#\n#zzz#\n#####\n",
                             "a = { block = \"draggable\" }\nQ = { pad = \"quintor\" }\n"
                             "s = { pad = \"stop\" }\nz = { pad = \"zapper\", curtain = true }",
                             "\"Quintor\", \"FloorStop\""),
                   "good.toml", 6, LevelUse::RuleBoard);
    int curtains = 0;
    for (const LevelPadEntry& pad : level.pads)
        curtains += pad.curtain ? 1 : 0;
    EXPECT_EQ(curtains, 3);
    // The shipped final level is last in the catalogue and passes the same checks.
    const LevelData shipped = LoadLevelFile(DefaultContentFolder() / "levels" / "finale.toml", 6);
    // Looks at the last entry only, so the shipped file must list the Quintor after its other
    // gadgets.
    EXPECT_EQ(shipped.reference.puzzleGadgets.back(), PuzzleGadget::Quintor);
}

}  // namespace
}  // namespace glissade::testing
