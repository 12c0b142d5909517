#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/Block.h"
#include "core/BlockNudge.h"
#include "core/GameSounds.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"
#include "flow/LevelControls.h"
#include "gadgets/Bot.h"
#include "gadgets/FloorTarget.h"
#include "input/DraggableBlockLimitedCount.h"
#include "play/Flicks.h"
#include "play/GameScenes.h"
#include "play/LevelLoading.h"
#include "play/Recording.h"
#include "play/Undo.h"
#include "progress/GameSession.h"
#include "recording/LevelRecording.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// A shipped level played in a session of its own, as the game plays it.
struct Game {
    explicit Game(const std::string& levelName)
        : session(std::make_shared<GameSession>(folder.Path(), 1)) {
        session->Attach(engine);
        auto loaded = LoadLevelForCommand(levelName);
        EXPECT_TRUE(loaded);
        level = loaded->level;
        recorder = MakeRecorder(*session, false);
        loaded->assets.levelRecorder = recorder;
        loaded->assets.session = session;
        scenes = RegisterGameScenes(engine, loaded->assets, session, &level);
        engine.LoadSceneNow(scenes->startBuildIndex);
        engine.RunFrames(1);
    }
    void Play(const std::vector<std::string>& flicks) {
        for (const std::string& text : flicks) {
            const auto flick = ParseFlick(text);
            ASSERT_TRUE(flick) << text;
            ASSERT_FALSE(StartFlick(engine.CurrentScene(), level, *flick)) << text;
            auto* moves = engine.CurrentScene().FindObjectOfType<ItemMoveManager>();
            ASSERT_TRUE(
                engine.RunUntil([&] { return !moves->Busy() || moves->IsLevelComplete(); }, 3000))
                << text;
        }
    }
    // Everything a move can change: where every block and bot is and how it is turned,
    // its count and heading, which targets are lit, and the move count.
    std::vector<std::string> State() {
        engine::Scene& scene = engine.CurrentScene();
        std::vector<std::string> state;
        for (const Block* b : scene.FindObjectsOfType<Block>()) {
            const engine::Vec3 p = b->GetEntity().Position();
            std::string line = fmt::format("{} {:.2f},{:.2f} r{:.0f}", b->GetEntity().Name(), p.x,
                                           p.y, std::fmod(b->GetEntity().Rotation() + 360, 360));
            if (const auto* count = b->GetComponent<DraggableBlockLimitedCount>())
                line += fmt::format(" c{}", count->Count);
            if (const auto* bot = b->GetComponent<Bot>())
                line += fmt::format(" h{}", bot->Direction);
            state.push_back(line);
        }
        for (const FloorTarget* t : scene.FindObjectsOfType<FloorTarget>())
            state.push_back(t->Activated() ? "lit" : "unlit");
        state.push_back(
            fmt::format("moves {}", scene.FindObjectOfType<ItemMoveManager>()->MoveCount()));
        return state;
    }

    TempFolder folder;
    engine::Engine engine;
    std::shared_ptr<GameSession> session;
    LevelData level;
    std::shared_ptr<LevelRecorder> recorder;
    std::optional<GameScenes> scenes;
};

// The shipped random walks: long unsolved move lists through vortices, a cloner, a
// painter, mergeable blocks, a zapper; and a bot's round.
TEST(Undo, TakesBackTheLastMoveExactlyWhateverTheGadgets) {
    std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"clockwork", {"1,1,0,1"}},  // the bot's round after it is taken back too
    };
    for (const char* walk : {"wormhole", "double-take", "wet-paint", "opposites", "live-wire"}) {
        // Flicks in map squares from the recording's local squares and directions.
        const LevelRecording r = ReadRecordingFile(DefaultContentFolder() / "recordings" /
                                                   "stress" / (std::string(walk) + "-walk.json"));
        Game probe(walk);
        std::vector<std::string> flicks;
        for (const LevelMove& m : r.moves) {
            const int row = probe.level.height - 1 - m.StartState.y;
            flicks.push_back(fmt::format("{},{},{},{}", m.StartState.x, row, m.MoveDirection.x,
                                         -m.MoveDirection.y));
        }
        cases.emplace_back(walk, flicks);
    }
    for (const auto& [name, flicks] : cases) {
        SCOPED_TRACE(name);
        Game shorter(name);
        shorter.Play({flicks.begin(), flicks.end() - 1});

        Game undone(name);
        undone.Play(flicks);
        ASSERT_FALSE(
            undone.engine.CurrentScene().FindObjectOfType<ItemMoveManager>()->IsLevelComplete());
        ASSERT_TRUE(UndoLastMove(undone.engine, *undone.session, *undone.recorder));
        EXPECT_EQ(undone.State(), shorter.State());
        EXPECT_EQ(undone.recorder->Recording().moves.size(), flicks.size() - 1);
        // An undo is no new start.
        EXPECT_EQ(undone.session->SaveGame().startsForLevel.ValueOr(undone.level.reference.guid, 0),
                  1);
    }
}

TEST(Undo, NothingToTakeBackOrASolvedLevelChangesNothing) {
    Game fresh("first-flick");
    EXPECT_FALSE(UndoLastMove(fresh.engine, *fresh.session, *fresh.recorder));
    fresh.Play({"1,1,1,0"});  // solves it
    EXPECT_FALSE(UndoLastMove(fresh.engine, *fresh.session, *fresh.recorder));
}

// Live Wire has two blocks for its two targets: the zapper on the top row takes one.
TEST(Undo, TakingBackTheZapThatLostTheLevelClearsTheNoticeAndOnlyThat) {
    auto lost = [](Game& game) {
        const auto* controls = game.engine.CurrentScene().FindObjectOfType<LevelControls>();
        return controls && controls->LevelLost() &&
               controls->lostNotice.Get()->GetEntity().ActiveInHierarchy() &&
               controls->restartHighlight.Get()->GetEntity().ActiveInHierarchy();
    };
    Game game("live-wire");
    game.Play({"1,1,1,0"});
    game.engine.RunFrames(2);
    ASSERT_TRUE(lost(game));
    ASSERT_TRUE(UndoLastMove(game.engine, *game.session, *game.recorder));
    game.engine.RunFrames(2);
    EXPECT_FALSE(lost(game));
    const auto* controls = game.engine.CurrentScene().FindObjectOfType<LevelControls>();
    EXPECT_FALSE(controls->lostNotice.Get()->GetEntity().ActiveInHierarchy());
    EXPECT_FALSE(controls->restartHighlight.Get()->GetEntity().ActiveInHierarchy());

    // A later move taken back leaves the block lost: the notice comes back with the replay.
    game.Play({"1,1,1,0", "1,3,0,-1"});
    game.engine.RunFrames(2);
    ASSERT_TRUE(lost(game));
    ASSERT_TRUE(UndoLastMove(game.engine, *game.session, *game.recorder));
    game.engine.RunFrames(2);
    EXPECT_TRUE(lost(game));
}

// The position is exact the moment undo returns; only the pictures of the block taken back
// slide, quickly, from where it stood to its square, and nothing of the replay is heard.
TEST(Undo, TheBlockTakenBackSlidesHomeAfterAnExactReplay) {
    Game shorter("twin-targets");
    shorter.Play({"1,1,1,0"});
    Game game("twin-targets");
    game.Play({"1,1,1,0", "1,3,0,1"});
    game.engine.RunFrames(30);
    auto body = [](const Block& b) { return b.BlockBody()->GetEntity().Position(); };
    Block* moved = nullptr;
    for (Block* b : game.engine.CurrentScene().FindObjectsOfType<Block>()) {
        if (b->GetEntity().LocalPosition().y < 2.5f && b->GetEntity().LocalPosition().x < 1.5f)
            moved = b;
    }
    ASSERT_NE(moved, nullptr) << "the block flicked down to the bottom row";
    const engine::Vec3 stood = moved->GetEntity().Position();
    const int settlesBefore = game.engine.SoundRequests().PlayCount(sounds::kBlockSettle);

    ASSERT_TRUE(UndoLastMove(game.engine, *game.session, *game.recorder));
    EXPECT_EQ(game.State(), shorter.State()) << "exact at once";
    EXPECT_EQ(game.engine.SoundRequests().PlayCount(sounds::kBlockSettle), settlesBefore);
    Block* back = nullptr;
    for (Block* b : game.engine.CurrentScene().FindObjectsOfType<Block>()) {
        if (b->GetComponent<BlockNudge>()->Active())
            back = b;
    }
    ASSERT_NE(back, nullptr) << "one block slides back";
    const engine::Vec3 square = back->GetEntity().Position();
    EXPECT_GT((square - stood).Length(), 0.9f);
    EXPECT_LT((body(*back) - stood).Length(), 0.01f) << "it starts where it stood";

    float distance = (body(*back) - square).Length();
    int frames = 0;
    while (back->GetComponent<BlockNudge>()->Active() && frames < 60) {
        game.engine.RunFrames(1);
        ++frames;
        const float now = (body(*back) - square).Length();
        EXPECT_LE(now, distance) << "frame " << frames;
        distance = now;
        EXPECT_EQ(back->GetEntity().Position(), square) << "the block itself never moves";
    }
    EXPECT_LE(frames, 12) << "about 0.15 s of game time";
    EXPECT_EQ(body(*back), square);
    EXPECT_EQ(game.State(), shorter.State());
}

}  // namespace
}  // namespace glissade::testing
