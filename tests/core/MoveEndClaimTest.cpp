#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Block.h"
#include "engine/core/Log.h"
#include "engine/sequence/Sequence.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// A stand-in pad that claims the end of a block's move and then ends it, or fails to, in
// the way a case asks.
struct StickyPad : engine::ComponentBase<StickyPad> {
    enum class Ends { AtOnce, LaterBySequence, SequenceForgets, Never };
    Ends ends = Ends::Never;
    int sequenceFrames = 5;
    int handled = 0;

    // The pad passes itself as the owner, which ties the claim to its lifetime and lets a report
    // name it. The returned token is needed to withdraw the claim.
    Block::HandlerToken Claim(Block& block) {
        return block.ClaimMoveEnd(
            *this, [this](Block& b) { MovementFinished(b); }, true);
    }

    void MovementFinished(Block& block) {
        ++handled;
        switch (ends) {
            case Ends::AtOnce:
                block.StopFinishedDefault();
                break;
            case Ends::LaterBySequence:
            case Ends::SequenceForgets:
                // Handing over the running sequence tells the block that the end is still to come.
                // If the sequence finishes without ending the move, the block reports it.
                block.EndMoveLater(StartSequence(
                    EndAfterFrames(engine::HandleTo(&block), ends == Ends::LaterBySequence)));
                break;
            case Ends::Never:
                break;
        }
    }

    // The handle is passed by value, so the coroutine keeps its own copy while suspended. It is
    // resolved only after the wait, because the block may be gone by then.
    engine::Sequence EndAfterFrames(engine::Handle<Block> block, bool end) {
        for (int i = 0; i < sequenceFrames; ++i)
            co_await engine::NextFrame();
        if (Block* b = block.Get(); b && end)
            b->StopFinishedDefault();
    }
};

// The warnings written while it lives.
struct Warnings {
    // Declared before the capture that writes to it: members are destroyed in reverse order, so
    // the capture ends while the list still exists. The callback holds this, so the object must
    // stay where it was created.
    std::vector<std::string> lines;
    engine::log::Capture capture{[this](engine::log::Level level, std::string_view line) {
        if (level == engine::log::Level::Warning)
            lines.emplace_back(line);
    }};
};

struct Scenario {
    LevelHarness level{LevelText("######\n#a...#\n######\n")};
    // Refers to a block inside the level, so it must be declared after it.
    Block& block = level.RequireBlockAt(1, 1);

    StickyPad& AddPad(const char* name, StickyPad::Ends ends) {
        auto& pad = level.Scene().CreateEntity(name).AddComponent<StickyPad>();
        pad.ends = ends;
        return pad;
    }
    void RunUntilHandled(const StickyPad& pad) {
        // Stops at the block's arrival, when the claim's callback has run, and not at the end of
        // the turn, which some cases never reach.
        ASSERT_TRUE(level.engine.RunUntil([&] { return pad.handled > 0; }, 600));
    }
};

TEST(MoveEndClaim, TheOwnerEndsTheTurnOrTheBlockNamesItAsTheOneThatHeldIt) {
    enum class Destroy { No, BeforeTheStop, WhileItsSequenceRuns };
    struct Case {
        const char* name;
        StickyPad::Ends ends;
        Destroy destroy;
        bool staysBusy;
    };
    using Ends = StickyPad::Ends;
    const Case cases[] = {
        {"ended at once", Ends::AtOnce, Destroy::No, false},
        {"ended by a sequence frames later", Ends::LaterBySequence, Destroy::No, false},
        {"a sequence that finishes without ending it", Ends::SequenceForgets, Destroy::No, true},
        {"never ended", Ends::Never, Destroy::No, true},
        {"owner destroyed before the block stops", Ends::Never, Destroy::BeforeTheStop, false},
        {"owner destroyed while its sequence runs", Ends::LaterBySequence,
         Destroy::WhileItsSequenceRuns, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the scenario, so warnings from building the level would be caught too.
        Warnings warnings;
        Scenario s;
        StickyPad& pad = s.AddPad("Sticky Pad", c.ends);
        // The test runs only a little over 120 frames after the stop, so a sequence of 1000 cannot
        // end the move itself. If the turn ends, it is because the owner was destroyed.
        if (c.destroy == Destroy::WhileItsSequenceRuns)
            pad.sequenceFrames = 1000;
        pad.Claim(s.block);
        s.level.Flick(s.block, 1, 0);
        // With the pad gone before the stop, nobody is left to call, and the block must end its
        // turn as if unclaimed.
        if (c.destroy == Destroy::BeforeTheStop) {
            s.level.RunFrames(1);
            ASSERT_TRUE(s.block.Moving());
            s.level.Scene().Destroy(pad.GetEntity());
        } else {
            s.RunUntilHandled(pad);
            if (c.destroy == Destroy::WhileItsSequenceRuns) {
                s.level.RunFrames(3);
                ASSERT_TRUE(s.level.Moves().Busy());
                s.level.Scene().Destroy(pad.GetEntity());
            }
        }
        // Long enough for the slide and the five-frame sequence, and for a repeated report to show
        // up if there were one.
        s.level.RunFrames(120);
        EXPECT_EQ(s.level.SquareOf(s.block), (Square{4, 1}));
        EXPECT_EQ(s.level.Moves().Busy(), c.staysBusy);
        // A turn that is held is not counted, even though the block has reached column 4.
        EXPECT_EQ(s.level.Moves().MoveCount(), c.staysBusy ? 0 : 1);
        if (c.staysBusy) {
            // Reported once, naming the block and the pad that held its turn.
            EXPECT_EQ(s.block.UnendedMoveReports(), 1);
            const std::string& report = s.block.LastUnendedMoveReport();
            EXPECT_NE(report.find("'Block'"), std::string::npos) << report;
            EXPECT_NE(report.find("'Sticky Pad (StickyPad)'"), std::string::npos) << report;
            EXPECT_EQ(warnings.lines, std::vector<std::string>{report});
        } else {
            EXPECT_EQ(s.block.UnendedMoveReports(), 0);
            EXPECT_TRUE(warnings.lines.empty());
        }
    }
}

TEST(MoveEndClaim, ALaterClaimReplacesTheEarlierOneAndOnlyItsOwnerCanWithdrawIt) {
    for (bool withdrawLater : {false, true}) {
        SCOPED_TRACE(withdrawLater);
        Scenario s;
        StickyPad& first = s.AddPad("First Pad", StickyPad::Ends::Never);
        StickyPad& later = s.AddPad("Later Pad", StickyPad::Ends::AtOnce);
        const Block::HandlerToken firstToken = first.Claim(s.block);
        const Block::HandlerToken laterToken = later.Claim(s.block);
        // The first token went stale when the later claim replaced it, so using it must leave the
        // later claim in place.
        s.block.ThisMovementFinishedUnsubscribe(firstToken);  // no longer its claim
        if (withdrawLater)
            s.block.ThisMovementFinishedUnsubscribe(laterToken);
        s.level.Flick(s.block, 1, 0);
        ASSERT_TRUE(s.level.RunUntilIdle());
        // Withdrawing the later claim does not bring the first one back: the block then ends the
        // turn itself. The first pad never ends a move, so calling it would also have kept the
        // level from becoming idle.
        EXPECT_EQ(first.handled, 0);
        EXPECT_EQ(later.handled, withdrawLater ? 0 : 1);
        EXPECT_EQ(s.level.Moves().MoveCount(), 1);
        EXPECT_EQ(s.block.UnendedMoveReports(), 0);
    }
}

TEST(MoveEndClaim, AClaimLastsOneTurn) {
    Scenario s;
    StickyPad& pad = s.AddPad("Sticky Pad", StickyPad::Ends::AtOnce);
    pad.Claim(s.block);
    s.level.Flick(s.block, 1, 0);
    ASSERT_TRUE(s.level.RunUntilIdle());
    // The way back has no new claim. Had the old one survived, the pad would have been called a
    // second time.
    s.level.Flick(s.block, -1, 0);
    ASSERT_TRUE(s.level.RunUntilIdle());
    EXPECT_EQ(pad.handled, 1);
    EXPECT_EQ(s.level.SquareOf(s.block), (Square{1, 1}));
}

}  // namespace
}  // namespace glissade::testing
