// What the game teaches before the first move, played as the game plays it: the shipped
// catalogue in a session of one data folder, real physics, presses through the interface.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/templates/TeachingTemplates.h"
#include "core/Block.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"
#include "engine/io/Files.h"
#include "flow/FirstFlickHand.h"
#include "flow/TeachingCard.h"
#include "play/Flicks.h"
#include "play/GameScenes.h"
#include "play/LevelLoading.h"
#include "progress/GameSession.h"
#include "progress/TeachingMarks.h"
#include "tests/support/Pointer.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// A shipped level opened in a fresh session on `folder`, on a phone's screen.
struct Visit {
    Visit(const std::filesystem::path& folder, const std::string& levelName)
        : session(std::make_shared<GameSession>(folder, 1)) {
        session->Attach(engine);
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        auto loaded = LoadLevelForCommand(levelName);
        EXPECT_TRUE(loaded);
        level = loaded->level;
        loaded->assets.session = session;
        scenes = RegisterGameScenes(engine, loaded->assets, session, &level);
        engine.LoadSceneNow(scenes->startBuildIndex);
        engine.RunFrames(2);
    }
    TeachingCard* Card() { return engine.CurrentScene().FindObjectOfType<TeachingCard>(); }
    FirstFlickHand* Hand() { return engine.CurrentScene().FindObjectOfType<FirstFlickHand>(); }
    bool CardUp() {
        TeachingCard* card = Card();
        return card && card->Showing() && card->view.Get()->ActiveInHierarchy();
    }
    bool HandUp() {
        FirstFlickHand* hand = Hand();
        return hand && hand->Showing() && hand->GetEntity().ActiveInHierarchy();
    }
    ItemMoveManager& Moves() { return *engine.CurrentScene().FindObjectOfType<ItemMoveManager>(); }
    engine::Vec2 BlockAt(int column, int row) {
        const engine::Vec2 world = level.CentreOf({column, row}).XY();
        return world;
    }

    engine::Engine engine;
    std::shared_ptr<GameSession> session;
    LevelData level;
    std::optional<GameScenes> scenes;
};

// The first level of a gadget opens with its card; a tap dismisses it, a drag over the
// board while it is up is a tap on the card and moves nothing, and a second session on the same
// data folder (the player's own file, not the save game) does not show it again. Another gadget's
// first level still has its card.
TEST(Teaching, AGadgetsCardShowsOnceAcrossSessionsAndATapDismissesIt) {
    TempFolder folder;
    {
        Visit first(folder.Path(), "turnstile");
        ASSERT_TRUE(first.CardUp());
        const TeachingCard::Card* card = first.Card()->Current();
        EXPECT_EQ(card->title, "Turning Stop Pad");
        EXPECT_EQ(card->icon, "gadget-FloorRotateStopping");
        EXPECT_FALSE(card->text.empty());
        EXPECT_EQ(card->legendIcon, "badge-new");
        EXPECT_EQ(first.Card()->title.Get()->text, card->title);

        // A tap anywhere dismisses it: the board does not take the press.
        Pointer finger(first.engine, true);
        finger.PressOnScreen({540, 960});
        first.engine.RunFrames(20);
        ASSERT_TRUE(first.CardUp()) << "held, not yet a tap";
        finger.Release();
        EXPECT_FALSE(first.CardUp());
        EXPECT_EQ(first.Moves().MoveCount(), 0);
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / TeachingMarks::kFileName));
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "gameSave.save"))
            << "the save game is not where the card is kept";

        // The board is the player's again.
        finger.Drag(first.BlockAt(1, 3), first.BlockAt(4, 3));
        ASSERT_TRUE(first.engine.RunUntil([&] { return first.Moves().MoveCount() == 1; }, 600));
    }
    {
        Visit again(folder.Path(), "turnstile");
        EXPECT_FALSE(again.CardUp());
    }
    {
        Visit other(folder.Path(), "live-wire");
        ASSERT_TRUE(other.CardUp());
        EXPECT_EQ(other.Card()->Current()->title, "Zapper");
        Pointer finger(other.engine, true);
        finger.Drag(other.BlockAt(1, 3), other.BlockAt(4, 3));
        other.engine.RunFrames(60);
        EXPECT_FALSE(other.CardUp());
        EXPECT_EQ(other.Moves().MoveCount(), 0) << "the card took the drag";
    }
}

TEST(Teaching, OnlyAGadgetsFirstLevelAndTheFirstChallengeHaveCards) {
    TempFolder folder;
    for (const char* plain : {"first-flick", "return-ticket", "pivot-point", "tight-budget"}) {
        SCOPED_TRACE(plain);
        Visit visit(folder.Path(), plain);
        EXPECT_EQ(visit.Card(), nullptr);
    }
    Visit challenge(folder.Path(), "elbow-room");
    ASSERT_TRUE(challenge.CardUp());
    EXPECT_EQ(challenge.Card()->Current()->icon, "badge-challenge");
    Visit quarter(folder.Path(), "quarter-turn");
    ASSERT_TRUE(quarter.CardUp());
    EXPECT_EQ(quarter.Card()->Current()->title, "Turning Pad");
}

// Enter dismisses the card as a tap does.
TEST(Teaching, TheSubmitKeyDismissesTheCard) {
    TempFolder folder;
    Visit visit(folder.Path(), "countdown");
    ASSERT_TRUE(visit.CardUp());
    Pointer keys(visit.engine);
    keys.Key(engine::Key::Submit);
    EXPECT_FALSE(visit.CardUp());
    EXPECT_TRUE(visit.session->Teaching().Seen(TeachingMarks::CardMark("BlockLimited")));
}

// A move started without the pointer (the keyboard's arrows) means play has begun: the
// card goes, as seen.
TEST(Teaching, AMoveStartedByTheKeyboardPutsTheCardAway) {
    TempFolder folder;
    Visit visit(folder.Path(), "halfway");
    ASSERT_TRUE(visit.CardUp());
    Pointer keys(visit.engine);
    keys.Key(engine::Key::SelectNext);
    keys.Key(engine::Key::FlickRight);
    ASSERT_TRUE(visit.engine.RunUntil([&] { return visit.Moves().MoveCount() == 1; }, 600));
    EXPECT_FALSE(visit.CardUp());
    EXPECT_TRUE(visit.session->Teaching().Seen(TeachingMarks::CardMark("FloorStop")));
}

// On the first level the hand drags the block the way it can go, over and over, until the
// player's first flick; then it is gone, and it does not come back in the next session.
TEST(Teaching, TheHandShowsOnTheFirstLevelUntilTheFirstFlickAndNotAfter) {
    TempFolder folder;
    {
        Visit first(folder.Path(), "first-flick");
        ASSERT_TRUE(first.HandUp());
        FirstFlickHand& hand = *first.Hand();
        EXPECT_EQ(hand.Direction(), (engine::Vec2{1, 0})) << "the only way the corridor goes";
        // It moves: the fingertip goes from the block along the way and comes back.
        const engine::Vec3 block = hand.block.Get()->GetEntity().Position();
        float furthest = 0;
        float nearest = 10;
        for (int frame = 0; frame < 4 * 60; ++frame) {
            first.engine.RunFrames(1);
            const engine::Vec3 tip = hand.hand.Get()->GetEntity().Position();
            EXPECT_NEAR(tip.y, block.y, 1e-4f);
            furthest = std::max(furthest, tip.x - block.x);
            nearest = std::min(nearest, tip.x - block.x);
        }
        EXPECT_GT(furthest, 1.2f);
        EXPECT_LT(nearest, 0.05f);
        ASSERT_TRUE(first.HandUp()) << "no flick yet";
        EXPECT_EQ(first.Moves().MoveCount(), 0) << "the hand only shows the way";

        // The flick goes through the hand to the block.
        Pointer finger(first.engine, true);
        finger.Drag(first.BlockAt(1, 1), first.BlockAt(3, 1));
        first.engine.RunFrames(1);
        EXPECT_FALSE(first.HandUp());
        ASSERT_TRUE(first.engine.RunUntil([&] { return first.Moves().MoveCount() == 1; }, 600));
        EXPECT_FALSE(first.HandUp());
    }
    Visit next(folder.Path(), "first-flick");
    next.engine.RunFrames(30);
    EXPECT_FALSE(next.HandUp());
}

// The player's file is read with care: marks it does not know are kept, noise is left out,
// and a damaged or foreign file teaches everything again instead of failing.
TEST(Teaching, TheMarksFileKeepsWhatItKnowsAndSurvivesNoise) {
    TempFolder folder;
    const auto file = folder.Path() / TeachingMarks::kFileName;
    engine::WriteFileAtomic(file, "# a comment\ncard:FloorVortex\r\nsome future-mark\n\n" +
                                      std::string(200, 'x') + "\nfirst-flick\n");
    {
        TeachingMarks marks(file);
        EXPECT_TRUE(marks.Seen("card:FloorVortex"));
        EXPECT_TRUE(marks.Seen(TeachingMarks::kFirstFlick));
        EXPECT_EQ(marks.Marks().size(), 2u);
        marks.Mark(TeachingMarks::CardMark("BlockBot"));
    }
    TeachingMarks reread(file);
    EXPECT_TRUE(reread.Seen("card:BlockBot"));
    EXPECT_TRUE(reread.Seen("card:FloorVortex"));

    // A folder where the file should be: nothing seen, and marking it does not throw.
    TempFolder other;
    std::filesystem::create_directory(other.Path() / TeachingMarks::kFileName);
    TeachingMarks blocked(other.Path() / TeachingMarks::kFileName);
    EXPECT_TRUE(blocked.Marks().empty());
    blocked.Mark(TeachingMarks::kFirstFlick);
    EXPECT_TRUE(blocked.Seen(TeachingMarks::kFirstFlick)) << "for the rest of the session";
    EXPECT_TRUE(std::filesystem::is_directory(other.Path() / TeachingMarks::kFileName));
}

}  // namespace
}  // namespace glissade::testing
