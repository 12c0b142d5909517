// The rules of the game, case by case, played twice: in a level scene with real physics and
// on the board model. Both must end exactly as the case says, so every rule is pinned down
// once for both.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "content/BoardModelBuilder.h"
#include "content/SceneBoardSnapshot.h"
#include "core/MoveRules.h"
#include "core/model/BoardRules.h"
#include "core/model/BoardSnapshot.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/BoardCases.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// The characters the case maps are drawn with. One character describes a whole square, so a block
// resting on a pad needs its own letter: k is a block on a stop pad, while s is the bare pad. A
// draggable entry without allow moves in the four straight directions. Vortex and cloner entries
// name their partner's character in pair, and the maps that use one end hold the other too. Angles
// are in degrees here, but the snapshots count in eighths of a turn.
constexpr const char* kLegend =
    "a = { block = \"draggable\" }\n"
    "b = { block = \"draggable\" }\n"
    "u = { block = \"draggable\", allow = [\"up\"] }\n"
    "r = { block = \"draggable\", allow = [\"right\"] }\n"
    "D = { block = \"draggable\", allow = [\"up-right\", \"down-right\", \"down-left\", "
    "\"up-left\"] }\n"
    "n = { block = \"draggable\", count = 1 }\n"
    "m = { block = \"draggable\", count = 2 }\n"
    "N = { block = \"draggable\", count = 2, allow = [\"up-left\", \"down-right\"] }\n"
    "P = { block = \"draggable\", painter = true }\n"
    "p = { block = \"draggable\", allow = [\"up\", \"down\"], polarity = \"+\" }\n"
    "q = { block = \"draggable\", allow = [\"left\", \"right\"], polarity = \"-\" }\n"
    "Q = { block = \"draggable\", allow = [\"left\", \"right\"], polarity = \"+\" }\n"
    "e = { block = \"draggable\", allow = [\"down-right\"], polarity = \"+\" }\n"
    "j = { block = \"draggable\", allow = [\"right\"], polarity = \"+\", pad = \"switch\" }\n"
    "L = { block = \"bot\", heading = 0, turn = 90 }\n"
    "O = { block = \"bot\", heading = 0 }\n"
    "K = { block = \"bot\", heading = 315 }\n"
    "x = { pad = \"target\" }\n"
    "X = { block = \"draggable\", pad = \"target\" }\n"
    "s = { pad = \"stop\" }\n"
    "k = { block = \"draggable\", pad = \"stop\" }\n"
    "z = { pad = \"zapper\" }\n"
    "t = { pad = \"rotate\", rotate = 90 }\n"
    "T = { pad = \"rotate\", rotate = -90, stopping = true }\n"
    "w = { pad = \"switch\" }\n"
    "y = { block = \"draggable\", pad = \"switch\" }\n"
    "V = { pad = \"vortex\", pair = \"W\" }\n"
    "W = { pad = \"vortex\", pair = \"V\" }\n"
    "Y = { pad = \"vortex\", pair = \"Z\" }\n"
    "Z = { block = \"draggable\", pad = \"vortex\", pair = \"Y\" }\n"
    "C = { pad = \"cloner\", pair = \"G\" }\n"
    "G = { pad = \"cloner\", pair = \"C\" }\n"
    "g = { block = \"draggable\", pad = \"rotate\", rotate = 90 }\n"
    "F = { block = \"draggable\", pad = \"cloner\", pair = \"H\" }\n"
    "H = { pad = \"cloner\", pair = \"F\" }\n"
    "I = { pad = \"quintor\" }\n"
    "J = { pad = \"zapper\", curtain = true }\n";

// Every case's level gets this same list, whatever its map holds, so a new case needs no list of
// its own. A case that brings in another kind of gadget has to add it here.
constexpr const char* kGadgets =
    "\"FloorStop\", \"BlockZapper\", \"FloorRotateNonStopping\", \"FloorRotateStopping\", "
    "\"FloorSwitch\", \"FloorVortex\", \"FloorCloner\", \"BlockLimited\", \"BlockDiagonal\", "
    "\"BlockBot\", \"BlockPainter\", \"BlockMergeable\", \"Quintor\"";

// One flick, aimed at a square and not at a particular block. A later flick therefore names the
// square where an earlier one left its block: {1, 1, 1, 0} followed by {4, 1, -1, 0} sends a block
// right to column 4, then the same block back left.
struct Flick {
    // Columns and rows count from 0 at the top left character of the map, the wall border
    // included, so the first square inside the border is 1,1. A positive dx points right and a
    // positive dy points down the map; each is -1, 0 or 1.
    int column, row, dx, dy;
};

// A rule as a starting map, the flicks to play and the exact end. In the counted vortex case, n
// slides from 1,1 onto V at 3,1, leaves from W at 3,3 still heading right and stops before the
// wall at 7,3. The trip through the pair spends its single move once, hence "7,3 n0; moves 1".
struct RuleCase {
    // Serves as the failure message and, with its punctuation replaced, as the test's name, so it
    // must be unique among the cases and not empty.
    const char* rule;
    const char* map;
    // A second grid laid over the map, row for row and column for column, where + marks a wired
    // square. A switch at 5,1 and a target at 5,2 are joined by a + on both squares.
    const char* circuit;  // "" for none
    // Played in order, each one's turn finished before the next begins. Several are needed where a
    // rule shows itself a turn later, as when a bot is turned by a pad in one round and moves the
    // new way in the next.
    std::vector<Flick> flicks;
    // The end, as Describe writes it: blocks by square ("column,row" then "bot HEADING",
    // "rROTATION", "nCOUNT", the polarity, "painter", "dirs ..." unless the four straight
    // ones), then painted squares, lit targets, pressed switches, switched-off pads, the
    // move count and "complete".
    const char* end;
};

// Turns the end of either play into one line of text, so that scene and model are compared by the
// same measure and a mismatch can be read directly. Nothing is sorted here: the expected ends
// count on both snapshots listing blocks row by row, and left to right within a row.
std::string Describe(const model::BoardSnapshot& s) {
    std::vector<std::string> parts;
    for (const model::SnapshotBlock& b : s.blocks) {
        std::string text = fmt::format("{},{}", b.column, b.row);
        if (b.bot) {
            // A bot's heading is kept in a separate list, and the square is what ties it to its
            // block.
            const auto bot = std::find_if(s.bots.begin(), s.bots.end(), [&](const auto& o) {
                return o.column == b.column && o.row == b.row;
            });
            // A bot block with no entry in the bot list shows as "bot -1", which no case expects,
            // so the gap fails the comparison instead of reading past the end of the list.
            text += fmt::format(" bot {}", bot == s.bots.end() ? -1 : bot->heading * 45);
        }
        // Eighths of a turn become degrees from 0 up, so a block turned by the -90 pad shows as
        // r270, not r-90.
        if (b.rotation != 0)
            text += fmt::format(" r{}", b.rotation * 45);
        // Zero is a real count, a block with its moves used up, and must show as n0. A negative
        // value is a block without a count and is left out.
        if (b.count >= 0)
            text += fmt::format(" n{}", b.count);
        // Polarity shows only while the block still has it. When p and q merge, the result carries
        // neither mark and the end is just "1,3".
        if (b.marks & model::BlockState::Positive)
            text += " +";
        if (b.marks & model::BlockState::Negative)
            text += " -";
        if (b.marks & model::BlockState::Painter)
            text += " painter";
        // 0x55 sets bits 0, 2, 4 and 6, which are right, up, left and down, and goes unsaid to
        // keep the common case short. It also covers a merged block: up and down joined with left
        // and right give this very mask.
        if (!b.bot && b.allow != 0x55) {
            std::string dirs;
            // Names come out in bit order, counterclockwise from right, whatever order the legend
            // lists them in. They are the block's own directions before its rotation is applied:
            // the up block turned by a quarter still says "dirs up" beside r90, although it now
            // slides left on the map.
            for (int d = 0; d < model::kDirections; ++d) {
                if ((b.allow >> d) & 1)
                    dirs += fmt::format("{}{}", dirs.empty() ? "" : "/", model::DirectionName(d));
            }
            text += " dirs " + dirs;
        }
        parts.push_back(text);
    }
    for (const auto& [column, row] : s.trails)
        parts.push_back(fmt::format("trail {},{}", column, row));
    // The pads are walked three times so that the text is grouped by state and not by square. With
    // a pressed switch at 5,1 and a lit target at 5,2, the target still comes first: "lit 5,2;
    // pressed 5,1". Joining the loops would change the expected ends.
    for (const model::SnapshotPad& p : s.pads) {
        if (p.lit)
            parts.push_back(fmt::format("lit {},{}", p.column, p.row));
    }
    for (const model::SnapshotPad& p : s.pads) {
        if (p.pressed)
            parts.push_back(fmt::format("pressed {},{}", p.column, p.row));
    }
    for (const model::SnapshotPad& p : s.pads) {
        if (!p.switchedOn)
            parts.push_back(fmt::format("off {},{}", p.column, p.row));
    }
    // Written even when it is 0, so the text is not empty when a zapper has cleared the board. It
    // also tells a refused flick, "moves 0", from one that bumps in place, which counts as a turn
    // and gives "moves 1".
    parts.push_back(fmt::format("moves {}", s.moveCount));
    if (s.complete)
        parts.push_back("complete");
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : "; ") + part;
    return out;
}

// Both plays start from this one text, so a difference between their ends comes from how they load
// or play it and not from the level itself.
std::string LevelOf(const RuleCase& c) {
    return WithCircuit(LevelText(c.map, UsedLegend(c.map, kLegend), kGadgets), c.circuit);
}

// The flicks played by the player's rules in the scene; a refused flick starts nothing.
std::string PlayInPhysics(const RuleCase& c) {
    // A fresh scene for each case, so nothing carries over from another one.
    LevelHarness level(LevelOf(c));
    for (const Flick& f : c.flicks) {
        // Looked up again for every flick, because the turn before may have moved, merged or
        // destroyed blocks.
        Block& block = level.RequireBlockAt(f.column, f.row);
        // The scene's y points up, so the row step changes sign: a flick down the map, {0, 1},
        // becomes the vector (0, -1, 0).
        const MoveDecision decision = CheckPlayerMove(
            level.Moves(), block,
            {static_cast<float>(f.dx), static_cast<float>(-f.dy), 0});  // the map's y is down
        // A refusal is a legal outcome and not a test failure. In the counted block case the
        // second flick is refused at n0, and the end must still say "moves 1".
        if (!decision.Allowed())
            continue;
        // What starts is the movement the rules decided on, not the raw flick.
        block.StartMove(decision.movement);
        // The next flick names a square where a block has come to rest, and the bots' slides
        // belong to the turn as well, so the scene must be idle first. The check does not end the
        // play, so a turn that hangs is reported along with the end it led to.
        EXPECT_TRUE(level.RunUntilIdle()) << "the turn never ended";
    }
    return Describe(SnapshotOfScene(level.Scene(), level.level));
}

// The same flicks without physics, each turn worked out in a single call. The local variable model
// does not hide the namespace model, since a name before :: is looked up among namespaces and
// types only.
std::string PlayInModel(const RuleCase& c) {
    const LevelData level = ParseLevel(LevelOf(c), "test.toml", 6, LevelUse::RuleBoard);
    const BoardModel model = BuildBoardModel(level);
    // The play changes this copy, while the layout stays as built and is shared by every move and
    // by the final snapshot.
    model::Board board = model.board;
    for (const Flick& f : c.flicks) {
        const int block = board.BlockOn(ModelSquare(level, {f.column, f.row}));
        // An ASSERT would not compile here, because it returns without a value and this function
        // returns a string. The failure is recorded and the loop is left by hand.
        EXPECT_GE(block, 0) << "no block on " << f.column << "," << f.row;
        // Without this, the cast below would turn -1 into block 255.
        if (block < 0)
            break;
        // The row step goes in as it is, with y down, unlike in the scene. The direction is the
        // flick's own, even if the block may not go that way: the half way case passes a diagonal
        // for a straight-moving block, and the move itself has to settle on right.
        const model::Move move{static_cast<std::uint8_t>(block),
                               static_cast<std::uint8_t>(DirectionOf(f.dx, f.dy)), false};
        const model::MoveOutcome outcome = model::Apply(model.layout, board, move);
        // A refused flick is as valid here as in the scene, and the play goes on. Any result other
        // than played or refused fails the test, even if the board happens to end as expected.
        EXPECT_TRUE(outcome.Played() || outcome.result == model::MoveResult::Refused);
    }
    return Describe(model::Snapshot(model.layout, board));
}

const std::vector<RuleCase>& Cases() {
    // Built on the first call and kept for the whole run, so the reference handed out stays valid.
    static const std::vector<RuleCase> cases = {
        // Slides.
        {"a slide stops on the last free square",
         "#######\n#a....#\n#######\n",
         "",
         {{1, 1, 1, 0}},
         "5,1; moves 1"},
        {"a slide stops against a resting block",
         "#######\n#a..b.#\n#######\n",
         "",
         {{1, 1, 1, 0}},
         "3,1; 4,1; moves 1"},
        {"a flick into an adjacent wall moves nothing and is still a turn",
         "####\n#a.#\n####\n",
         "",
         {{1, 1, -1, 0}},
         "1,1; moves 1"},
        {"a flick half way between two directions goes the one first from right",
         "#####\n#...#\n#a..#\n#####\n",
         "",
         {{1, 2, 1, -1}},
         "3,2; moves 1"},
        {"a flick in no allowed direction is refused",
         "####\n#..#\n#u.#\n####\n",
         "",
         {{1, 2, 0, 1}},
         "1,2 dirs up; moves 0"},
        {"a diagonal slide",
         "######\n#D...#\n#....#\n#....#\n######\n",
         "",
         {{1, 1, 1, 1}},
         "3,3 dirs up-right/up-left/down-left/down-right; moves 1"},
        {"a diagonal step needs both squares beside it free: a wall",
         "######\n#D#..#\n#....#\n#....#\n######\n",
         "",
         {{1, 1, 1, 1}},
         "1,1 dirs up-right/up-left/down-left/down-right; moves 1"},
        {"a diagonal step needs both squares beside it free: a block",
         "#####\n#D..#\n#b..#\n#...#\n#####\n",
         "",
         {{1, 1, 1, 1}},
         "1,1 dirs up-right/up-left/down-left/down-right; 1,2; moves 1"},
        // Stop pads and zappers.
        {"a stop pad catches a passing block",
         "########\n#a..s..#\n########\n",
         "",
         {{1, 1, 1, 0}},
         "4,1; moves 1"},
        {"a block resting on a stop pad leaves it freely",
         "#######\n#..k..#\n#######\n",
         "",
         {{3, 1, 1, 0}},
         "5,1; moves 1"},
        {"a diagonal path past a stop pad's corner is not caught",
         "######\n#D...#\n#..s.#\n#....#\n#....#\n######\n",
         "",
         {{1, 1, 1, 1}},
         "4,4 dirs up-right/up-left/down-left/down-right; moves 1"},
        {"a zapper destroys a block that slides onto it",
         "######\n#a.z.#\n######\n",
         "",
         {{1, 1, 1, 0}},
         "moves 1"},
        {"a zapper beside a diagonal step destroys the block",
         "#####\n#Dz.#\n#...#\n#...#\n#####\n",
         "",
         {{1, 1, 1, 1}},
         "moves 1"},
        {"a diagonal flick that only bumps into a corner does not touch a zapper beside it",
         "#####\n#D#.#\n#z..#\n#####\n",
         "",
         {{1, 1, 1, 1}},
         "1,1 dirs up-right/up-left/down-left/down-right; moves 1"},
        // The final level's goal (its curtain's zappers sleep until the ending).
        {"a block that slides onto the Quintor ends the level",
         "#####\n#a.I#\n#JJJ#\n#####\n",
         "",
         {{1, 1, 1, 0}},
         "3,1; moves 1; complete"},
        {"a diagonal flick that only bumps into a corner does not reach the Quintor beside it",
         "####\n#I##\n#D.#\n#JJ#\n####\n",
         "",
         {{1, 2, 1, -1}},
         "1,2 dirs up-right/up-left/down-left/down-right; moves 1"},
        {"nor does one that bumps into a block on the diagonal",
         "#####\n#D..#\n#zb.#\n#...#\n#####\n",
         "",
         {{1, 1, 1, 1}},
         "1,1 dirs up-right/up-left/down-left/down-right; 2,2; moves 1"},
        {"nor does one that bumps into a block pulsing on a target beside it",
         "#####\n#.z.#\n#..X#\n#D..#\n#####\n",
         "",
         {{1, 3, 1, -1}},
         "2,2 dirs up-right/up-left/down-left/down-right; 3,2; lit 3,2; moves 1; complete"},
        // Rotation pads.
        {"a rotation pad turns a block that comes to rest on it, arrows and all",
         "#####\n#..t#\n#...#\n#..u#\n#####\n",
         "",
         {{3, 3, 0, -1}, {3, 1, -1, 0}},
         "1,1 r90 dirs up; moves 2"},
        {"a rotation pad does not turn a block that slides over it",
         "######\n#a.t.#\n######\n",
         "",
         {{1, 1, 1, 0}},
         "4,1; moves 1"},
        {"a stopping rotation pad catches the block and turns it",
         "#######\n#r.T..#\n#######\n",
         "",
         {{1, 1, 1, 0}, {3, 1, 0, 1}},
         "3,1 r270 dirs right; moves 2"},
        // Switches and wires.
        {"a block coming to rest on a switch wakes its wire for the same move's goal",
         "#######\n#a...w#\n#....X#\n#######\n",
         "#######\n#....+#\n#....+#\n#######\n",
         {{1, 1, 1, 0}},
         "5,1; 5,2; lit 5,2; pressed 5,1; moves 1; complete"},
        {"the pressing block flicked away lets the switch go",
         "#######\n#y....#\n#....X#\n#######\n",
         "#######\n#+++++#\n#....+#\n#######\n",
         {{1, 1, 0, 1}},
         "1,2; 5,2; off 5,2; moves 1"},
        {"the pressing block bumped in place keeps the switch down",
         "#######\n#y....#\n#....X#\n#######\n",
         "#######\n#+++++#\n#....+#\n#######\n",
         {{1, 1, 0, -1}},
         "1,1; 5,2; lit 5,2; pressed 1,1; moves 1; complete"},
        // Vortices and cloners.
        {"a vortex sends a block on from its pair, one move of a counted block",
         "#########\n#n.V....#\n#########\n#..W....#\n#########\n",
         "",
         {{1, 1, 1, 0}},
         "7,3 n0; moves 1"},
        {"a block that comes into a vortex diagonally in a corner slides on from its pair",
         "#######\n#V....#\n#.....#\n#..D.W#\n#.....#\n#######\n",
         "",
         {{3, 3, -1, -1}},
         "3,1 dirs up-right/up-left/down-left/down-right; moves 1"},
        {"a counted block that bumps to a halt at a vortex's corner still spends the move",
         "#######\n#Vb...#\n#.....#\n#..N.W#\n#######\n",
         "",
         {{3, 3, -1, -1}},
         "2,1; 2,2 n1 dirs up-left/down-right; moves 1"},
        // A diagonal block that bumps at a corner pokes its edge into the square beyond;
        // the pad there must not take the end of its move from the pad it rests on.
        {"a block that bumps at a corner on a vortex goes through past a rotation pad beyond",
         "#######\n#..t..#\n#.Vb..#\n#D....#\n#...W.#\n#.....#\n#######\n",
         "",
         {{1, 3, 1, -1}},
         "3,2; 5,3 dirs up-right/up-left/down-left/down-right; moves 1"},
        {"a block that bumps at a corner on a switch presses it past a vortex beyond",
         "#######\n#..V..#\n#.wb..#\n#D....#\n#...W.#\n#.....#\n#######\n",
         "#######\n#.....#\n#.+...#\n#.....#\n#.....#\n#.....#\n#######\n",
         {{1, 3, 1, -1}},
         "2,2 dirs up-right/up-left/down-left/down-right; 3,2; pressed 2,2; moves 1"},
        {"a block that bumps at a corner on a rotation pad turns past a switch beyond",
         "#######\n#..w..#\n#.tb..#\n#D....#\n#.....#\n#######\n",
         "#######\n#..+..#\n#.....#\n#.....#\n#.....#\n#######\n",
         {{1, 3, 1, -1}},
         "2,2 r90 dirs up-right/up-left/down-left/down-right; 3,2; moves 1"},
        {"a vortex whose pair is taken just stops the block",
         "#########\n#a.Y....#\n#########\n#..Z....#\n#########\n",
         "",
         {{1, 1, 1, 0}},
         "3,1; 3,3; moves 1"},
        {"a vortex whose pair is switched off just stops the block",
         "#########\n#a.V...w#\n#.......#\n#..W....#\n#########\n",
         "#########\n#......+#\n#..+++++#\n#..+....#\n#########\n",
         {{1, 1, 1, 0}},
         "3,1; off 3,3; moves 1"},
        {"a block that stops on a vortex against a block on a rotation pad goes through",
         "#########\n#.gV..a.#\n#########\n#..W....#\n#########\n",
         "",
         {{6, 1, -1, 0}},
         "2,1; 1,3; moves 1"},
        {"a block that stops on a rotation pad against a block on a switch is turned",
         "########\n#.yt..a#\n########\n",
         "########\n#.+....#\n########\n",
         {{6, 1, -1, 0}},
         "2,1; 3,1 r90; pressed 2,1; moves 1"},
        {"a block flicked off a vortex onto its pair beside it is only stopped there",
         "#######\n#.YZ..#\n#######\n",
         "",
         {{3, 1, -1, 0}},
         "2,1; moves 1"},
        {"a block flicked off a cloner onto its pair beside it is only stopped there",
         "#######\n#.FH..#\n#######\n",
         "",
         {{2, 1, 1, 0}},
         "3,1; moves 1"},
        {"a cloner copies the block, its count and all, onto its pair",
         "#######\n#m.C..#\n#######\n#..G..#\n#######\n",
         "",
         {{1, 1, 1, 0}},
         "3,1 n1; 3,3 n1; moves 1"},
        // Mergeable blocks.
        {"a block runs head-on into one of the other polarity and they merge",
         "######\n#p...#\n#....#\n#q...#\n######\n",
         "",
         {{1, 1, 0, 1}},
         "1,3; moves 1"},
        {"a diagonal block that bumps at a corner does not merge with the block beyond it",
         "#####\n#eb.#\n#.q.#\n#####\n",
         "",
         {{1, 1, 1, 1}},
         "1,1 + dirs down-right; 2,1; 2,2 - dirs right/left; moves 1"},
        {"two blocks of one polarity just bump",
         "######\n#p...#\n#....#\n#Q...#\n######\n",
         "",
         {{1, 1, 0, 1}},
         "1,2 + dirs up/down; 1,3 + dirs right/left; moves 1"},
        {"a block a stop pad catches in front of the other does not merge",
         "######\n#p...#\n#s...#\n#q...#\n######\n",
         "",
         {{1, 1, 0, 1}},
         "1,2 + dirs up/down; 1,3 - dirs right/left; moves 1"},
        {"a block that merges from a switch without first moving lets the switch go",
         "#######\n#jq..X#\n#.....#\n#######\n",
         "#######\n#+++++#\n#.....#\n#######\n",
         {{1, 1, 1, 0}},
         "2,1 dirs right/left; 5,1; off 5,1; moves 1"},
        {"a block zapped as it leaves a switch lets the switch go",
         "#######\n#yz..X#\n#.....#\n#######\n",
         "#######\n#+...+#\n#+++++#\n#######\n",
         {{1, 1, 1, 0}},
         "5,1; off 5,1; moves 1"},
        // Painters.
        {"a painter's trail covers a target and holds a switch down",
         "########\n#P.x.w.#\n#......#\n########\n",
         "########\n#..+++.#\n#......#\n########\n",
         {{1, 1, 1, 0}},
         "6,1 painter; trail 1,1; trail 2,1; trail 3,1; trail 4,1; trail 5,1; lit 3,1; "
         "pressed 5,1; moves 1; complete"},
        // Limited counts.
        {"a counted block spends its moves, then is refused",
         "######\n#n...#\n######\n",
         "",
         {{1, 1, 1, 0}, {4, 1, -1, 0}},
         "4,1 n0; moves 1"},
        {"a bump in place costs no move",
         "######\n#m...#\n######\n",
         "",
         {{1, 1, -1, 0}},
         "1,1 n2; moves 1"},
        // Bots.
        {"a bot slides after the player's move and turns when blocked",
         "######\n#a...#\n#....#\n#L..##\n######\n",
         "",
         {{1, 1, 1, 0}, {4, 1, -1, 0}},
         "1,1; 3,1 bot 90; moves 2"},
        {"a move that moves nothing gives the bots no turn",
         "#####\n#a..#\n#...#\n#L..#\n#####\n",
         "",
         {{1, 1, -1, 0}},
         "1,1; 1,3 bot 0; moves 1"},
        {"a diagonal bot never squeezes past a corner",
         "#####\n#a..#\n#K#.#\n#...#\n#####\n",
         "",
         {{1, 1, 1, 0}},
         "3,1; 1,2 bot 315; moves 1"},
        {"the goal reached by the player's move leaves the bots where they are",
         "######\n#a..x#\n#....#\n#L...#\n######\n",
         "",
         {{1, 1, 1, 0}},
         "4,1; 1,3 bot 0; lit 4,1; moves 1; complete"},
        {"a bot a rotation pad turned moves turned with it",
         "######\n#a...#\n#L..t#\n######\n",
         "",
         {{1, 1, 1, 0}, {4, 1, -1, 0}},
         "1,1; 4,1 bot 0 r90; moves 2"},
        {"a bot copied by a cloner joins the bots after the round",
         "########\n#a.....#\n#O.C...#\n#......#\n#..G...#\n########\n",
         "",
         {{1, 1, 1, 0}, {6, 1, -1, 0}},
         "1,1; 6,2 bot 0; 6,4 bot 0; moves 2"},
    };
    return cases;
}

class BoardRules : public ::testing::TestWithParam<RuleCase> {};

// Scene and model are separate tests over the same cases, so a rule that fails in just one of them
// shows which side has strayed.
TEST_P(BoardRules, ThePhysicsEndsAsTheRuleSays) {
    // The left side is a std::string, so the comparison is by content and not by pointer. The rule
    // is printed because the test's name has lost its punctuation.
    EXPECT_EQ(PlayInPhysics(GetParam()), GetParam().end) << GetParam().rule;
}

TEST_P(BoardRules, TheModelEndsAsTheRuleSays) {
    EXPECT_EQ(PlayInModel(GetParam()), GetParam().end) << GetParam().rule;
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and needs each to be
// unique. "free: a wall" becomes "free__a_wall", with one underscore for the colon and one for the
// space, so two rules that differ only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Rules, BoardRules, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name;
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // can hold for characters outside ASCII.
    for (const char* c = info.param.rule; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

}  // namespace
}  // namespace glissade::testing
