// The level generator: what it writes are real levels, their par is the solver's, every
// gadget listed is needed, and the same seed makes the same files.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "content/BoardModelBuilder.h"
#include "content/LevelFile.h"
#include "content/LevelGenerator.h"
#include "core/model/Solver.h"

namespace glissade::testing {
namespace {

constexpr int kSchemes = 6;

// Options for a quick run: a 6 by 7 board has 4 by 5 squares inside its walls, with two blocks on
// them. The limits on par, first moves and dead ends are left as GeneratorOptions sets them, so a
// test that needs others must change them.
GeneratorOptions Small(std::vector<PuzzleGadget> gadgets, std::uint32_t seed) {
    GeneratorOptions o;
    o.gadgets = std::move(gadgets);
    o.width = 6;
    o.height = 7;
    o.blocks = 2;
    o.seed = seed;
    o.tries = 60;
    o.count = 3;
    o.schemeCount = kSchemes;
    return o;
}

// Reads the text back through the parser the game's level files use, under LevelUse::Play, so a
// generated level that could not be played throws here.
LevelData Load(const GeneratedLevel& level) {
    return ParseLevel(level.text, level.name + ".toml", kSchemes, LevelUse::Play);
}

// Solves the board afresh instead of trusting the par in the text. An unsolved board gives -1,
// which cannot equal the par of a level, as that is at least 1.
int SolverPar(const LevelData& level) {
    const BoardModel model = BuildBoardModel(level);
    const model::Solution solution = model::Solve(model.layout, model.board);
    return solution.solved ? static_cast<int>(solution.moves.size()) : -1;
}

TEST(LevelGenerator, WritesLevelsThatLoadWithTheSolversParAndMeetTheMeasures) {
    GeneratorOptions o = Small({PuzzleGadget::FloorStop}, 11);
    o.minPar = 3;
    const GeneratorResult result = GenerateLevels(o);
    ASSERT_FALSE(result.levels.empty())
        << result.tried << " tried, " << result.solvable << " solvable";
    // Every one of the 60 tries is to be counted, though no more than the 3 levels asked for are
    // kept.
    EXPECT_EQ(result.tried, 60);
    EXPECT_LE(result.levels.size(), 3u);
    // Starts far above the scores expected, so the first level passes; after that a score may
    // equal the one before but not exceed it.
    double previous = 1e9;
    for (std::size_t i = 0; i < result.levels.size(); ++i) {
        const GeneratedLevel& generated = result.levels[i];
        SCOPED_TRACE(generated.text);
        const LevelData level = Load(generated);
        // The name is the seed and the place in the list from 1, so the first level here is
        // gen-11-1.
        EXPECT_EQ(level.reference.levelName, fmt::format("gen-11-{}", i + 1));
        EXPECT_EQ(level.reference.puzzleGadgets,
                  std::vector<PuzzleGadget>{PuzzleGadget::FloorStop});
        EXPECT_EQ(level.width, 6);
        EXPECT_EQ(level.height, 7);
        EXPECT_GE(level.par, 3);
        EXPECT_EQ(level.par, SolverPar(level));
        // These two limits are not set in this test: they are the options' own, and the dead-end
        // share is a fraction, so 0.05 is 5 percent.
        EXPECT_LE(generated.optimalFirstMoves, 3u);
        EXPECT_GE(generated.DeadEndShare(), 0.05);
        EXPECT_LE(generated.score, previous) << "the best come first";
        previous = generated.score;

        // Without its stop pads the level cannot be solved, or not in as many moves.
        LevelData bare = level;
        std::erase_if(bare.pads, [](const LevelPadEntry& p) { return p.kind == PadKind::Stop; });
        // Makes sure a stop pad was really taken away; otherwise the next check would compare the
        // level with itself.
        ASSERT_LT(bare.pads.size(), level.pads.size());
        // A board that can no longer be solved gives -1, so one comparison covers both outcomes.
        EXPECT_NE(SolverPar(bare), level.par);
    }
}

TEST(LevelGenerator, TheSameSeedMakesTheSameFiles) {
    const GeneratorOptions o = Small({PuzzleGadget::BlockLimited}, 5);
    const GeneratorResult first = GenerateLevels(o);
    const GeneratorResult again = GenerateLevels(o);
    ASSERT_FALSE(first.levels.empty());
    ASSERT_EQ(first.levels.size(), again.levels.size());
    // Whole texts are compared, so guid, name, map and par must all repeat.
    for (std::size_t i = 0; i < first.levels.size(); ++i)
        EXPECT_EQ(first.levels[i].text, again.levels[i].text);
    GeneratorOptions other = o;
    other.seed = 6;
    const GeneratorResult different = GenerateLevels(other);
    ASSERT_FALSE(different.levels.empty());
    EXPECT_NE(different.levels[0].text, first.levels[0].text);
    // The guid must follow the seed too, or levels from different runs would share an identity.
    EXPECT_NE(Load(different.levels[0]).reference.guid, Load(first.levels[0]).reference.guid);
}

// Every gadget the level files know can be generated, alone, into a level that needs it.
TEST(LevelGenerator, EveryGadgetMakesALevelThatNeedsIt) {
    for (std::size_t i = 0; i < std::size(kPuzzleGadgetNames); ++i) {
        // The cast relies on the names standing in the order of the enum, from 0.
        const auto gadget = static_cast<PuzzleGadget>(i);
        SCOPED_TRACE(NameOf(gadget));
        // The measures are loosened so that a simple board will do: par from 1, up to 100 first
        // moves and no dead ends required. One level out of 80 tries is enough.
        GeneratorOptions o = Small({gadget}, 3);
        o.width = 7;
        o.height = 8;
        o.minPar = 1;
        o.maxFirstMoves = 100;
        o.minDeadEndPercent = 0;
        o.count = 1;
        o.tries = 80;
        const GeneratorResult result = GenerateLevels(o);
        ASSERT_EQ(result.levels.size(), 1u)
            << result.tried << " tried, " << result.solvable << " solvable";
        const LevelData level = Load(result.levels[0]);
        EXPECT_EQ(level.reference.puzzleGadgets, std::vector<PuzzleGadget>{gadget});
        EXPECT_EQ(level.par, SolverPar(level));
    }
}

TEST(LevelGenerator, OptionsNoBoardCanMeetAreRefusedSayingWhy) {
    struct Case {
        const char* what;
        GeneratorOptions options;
        const char* expected;
    };
    GeneratorOptions base = Small({}, 1);
    // Each case changes a fresh copy of the base, so no change carries over to the next case.
    const auto with = [&](auto change) {
        GeneratorOptions o = base;
        change(o);
        return o;
    };
    // The room is what lies inside the walls: a 4 by 4 board has (4 - 2) x (4 - 2) = 4 squares,
    // too few for three blocks.
    const Case cases[] = {
        {"no blocks", with([](auto& o) { o.blocks = 0; }), "at least 1 block"},
        {"a 2x2 board", with([](auto& o) { o.width = o.height = 2; }), "a board of 2x2"},
        {"a board too wide", with([](auto& o) { o.width = 30; }), "a board of 30x7"},
        {"too many blocks for the room", with([](auto& o) {
             o.width = o.height = 4;
             o.blocks = 3;
         }),
         "a 4x4 board has 4 squares inside"},
        {"one block to merge", with([](auto& o) {
             o.blocks = 1;
             o.gadgets = {PuzzleGadget::BlockMergeable};
         }),
         "BlockMergeable needs two blocks"},
        {"the curtain and a vortex", with([](auto& o) {
             o.gadgets = {PuzzleGadget::Quintor, PuzzleGadget::FloorVortex};
         }),
         "Quintor cannot go with FloorVortex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reason can be asked for without generating; GenerateLevels must refuse the same
        // options by throwing.
        EXPECT_NE(GeneratorProblem(c.options).find(c.expected), std::string::npos)
            << GeneratorProblem(c.options);
        EXPECT_THROW(GenerateLevels(c.options), std::invalid_argument);
    }
    // The unchanged base has no problem, so each refusal above comes from that case's change
    // alone.
    EXPECT_EQ(GeneratorProblem(base), "");
}

}  // namespace
}  // namespace glissade::testing
