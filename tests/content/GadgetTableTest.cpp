#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "content/BoardModelBuilder.h"
#include "content/Catalogue.h"
#include "content/ContentError.h"
#include "content/GadgetScenes.h"
#include "content/LevelFile.h"
#include "content/SceneBoardSnapshot.h"
#include "content/pictures/GadgetIcons.h"
#include "core/Block.h"
#include "core/model/GadgetTable.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// A small level that places one gadget: its map and legend, with a draggable block `a`.
struct Sample {
    std::string_view map;
    std::string_view legend;
    char symbol;  // the square of the map that holds the gadget
};

// One sample per gadget kind. A kind missing here fails below, as does a row whose
// derived mappings do not lead back to it.
const std::map<PuzzleGadget, Sample>& Samples() {
    static const std::map<PuzzleGadget, Sample> samples{
        {PuzzleGadget::FloorRotateStopping,
         {"#####\n#a.g#\n#####\n", "g = { pad = \"rotate\", rotate = 90, stopping = true }", 'g'}},
        {PuzzleGadget::BlockZapper, {"#####\n#a.g#\n#####\n", "g = { pad = \"zapper\" }", 'g'}},
        {PuzzleGadget::BlockLimited,
         {"#####\n#a.g#\n#####\n", "g = { block = \"draggable\", count = 3 }", 'g'}},
        {PuzzleGadget::FloorStop, {"#####\n#a.g#\n#####\n", "g = { pad = \"stop\" }", 'g'}},
        {PuzzleGadget::FloorRotateNonStopping,
         {"#####\n#a.g#\n#####\n", "g = { pad = \"rotate\", rotate = -90 }", 'g'}},
        {PuzzleGadget::FloorVortex,
         {"######\n#a.gh#\n######\n",
          "g = { pad = \"vortex\", pair = \"h\" }\nh = { pad = \"vortex\", pair = \"g\" }", 'g'}},
        {PuzzleGadget::BlockDiagonal,
         {"#####\n#a.g#\n#####\n", "g = { block = \"draggable\", allow = [\"up-right\"] }", 'g'}},
        {PuzzleGadget::FloorCloner,
         {"######\n#a.gh#\n######\n",
          "g = { pad = \"cloner\", pair = \"h\" }\nh = { pad = \"cloner\", pair = \"g\" }", 'g'}},
        {PuzzleGadget::BlockBot,
         {"#####\n#a.g#\n#####\n", "g = { block = \"bot\", heading = 180 }", 'g'}},
        {PuzzleGadget::FloorSwitch,
         {"#####\n#a.g#\n#####\n\"\"\"\ncircuit = \"\"\"\n#####\n#..+#\n#####\n",
          "g = { pad = \"switch\" }", 'g'}},
        {PuzzleGadget::BlockPainter,
         {"#####\n#a.g#\n#####\n", "g = { block = \"draggable\", painter = true }", 'g'}},
        {PuzzleGadget::BlockMergeable,
         {"#####\n#a.g#\n#####\n", "g = { block = \"draggable\", polarity = \"+\" }", 'g'}},
        {PuzzleGadget::Quintor,
         {"#####\n#agz#\n#zzz#\n#####\n",
          "g = { pad = \"quintor\" }\nz = { pad = \"zapper\", curtain = true }", 'g'}},
    };
    return samples;
}

std::string SampleText(const Sample& sample, std::string_view gadgets) {
    return LevelText(sample.map, "a = { block = \"draggable\" }\n" + std::string(sample.legend),
                     gadgets);
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// The square of the sample's gadget, in the level's terms.
Square SquareOf(const Sample& sample) {
    int row = 0;
    int column = 0;
    for (char c : sample.map) {
        if (c == sample.symbol)
            return {column, row};
        if (c == '\n') {
            ++row;
            column = 0;
        } else {
            ++column;
        }
    }
    ADD_FAILURE() << "the sample's map has no '" << sample.symbol << "'";
    return {};
}

// Every row: its unlock name reads back as its kind, its level-file word as its model
// kind and back again, a level that places it reads and builds into the model's kind
// for it, the same level without it in 'gadgets' is refused with its name, and it has an
// icon of its own and the achievements' title and sentence for its palette entry.
TEST(GadgetTable, EveryKindWalksThroughEveryMappingAndBack) {
    const GameAssets& assets = ShippedAssets();
    const int schemes = static_cast<int>(assets.colorSchemeManager->colorSchemes.size());
    const AchievementManager achievements =
        LoadAchievements(assets.contentFolder / "achievements.toml");
    ASSERT_EQ(achievements.Achievements.size(), kGadgetCount);
    std::set<std::string> icons;
    for (const GadgetRow& row : kGadgetTable) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(PuzzleGadgetNamed(row.name), row.gadget);
        EXPECT_EQ(NameOf(row.gadget), row.name);
        EXPECT_FALSE(row.word.empty());

        // The model's kind, and the word that names it.
        if (row.place == GadgetPlace::Pad) {
            EXPECT_NE(row.pad, model::PadKind::None);
            EXPECT_EQ(row.blockFlags, 0);
            EXPECT_EQ(PadKindWorded(row.word), row.pad);
            EXPECT_EQ(PadWord(row.pad), row.word);
            EXPECT_EQ(GadgetOfPad(row.pad, row.stopping.value_or(false)), row.gadget);
            EXPECT_LT(static_cast<std::size_t>(row.pad), kPadKindCount);
        } else {
            EXPECT_EQ(row.pad, model::PadKind::None);
            EXPECT_FALSE(PadKindWorded(row.word));
        }

        // A level placing it, read and built into the model.
        const auto sample = Samples().find(row.gadget);
        ASSERT_NE(sample, Samples().end()) << "no sample level for this gadget";
        const Square square = SquareOf(sample->second);
        const LevelData level = ParseLevel(SampleText(sample->second, Quoted(row.name)),
                                           "sample.toml", schemes, LevelUse::RuleBoard);
        const BoardModel model = BuildBoardModel(level);
        const int at = model.layout.Square(square.column, square.row);
        if (row.place == GadgetPlace::Pad) {
            const auto pad = std::find_if(level.pads.begin(), level.pads.end(),
                                          [&](const auto& p) { return p.square == square; });
            ASSERT_NE(pad, level.pads.end());
            EXPECT_EQ(pad->kind, row.pad);
            EXPECT_EQ(GadgetOfPad(pad->kind, pad->stopping), row.gadget);
            ASSERT_NE(model.layout.PadOn(at), nullptr);
            EXPECT_EQ(model.layout.PadOn(at)->kind, row.pad);
        } else {
            const int block = model.board.BlockOn(at);
            ASSERT_GE(block, 0);
            const model::BlockState& state = model.board.blocks[static_cast<std::size_t>(block)];
            if (row.blockFlags != 0) {
                EXPECT_NE(state.flags & row.blockFlags, 0);
            } else {
                EXPECT_NE(state.allow & 0xaa, 0);  // a diagonal direction
            }
        }

        // The same level without the gadget is refused, naming it.
        try {
            ParseLevel(SampleText(sample->second, ""), "sample.toml", schemes, LevelUse::RuleBoard);
            ADD_FAILURE() << "a level placing it without it in 'gadgets' was accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(Quoted(row.name)), std::string::npos) << e.what();
        }

        // Its icon, and its palette entry.
        EXPECT_TRUE(icons.insert(GadgetIconName(row.gadget)).second);
        const Achievement& achievement =
            achievements.Achievements[static_cast<std::size_t>(row.gadget)];
        EXPECT_EQ(achievement.gadget, row.gadget);
        EXPECT_EQ(achievement.title, row.title);
        if (!achievement.about.empty()) {
            EXPECT_EQ(achievement.about, row.about);
        }
        EXPECT_FALSE(row.about.empty());
    }
    EXPECT_EQ(Samples().size(), kGadgetCount);
}

// Every pad gadget's level builds into a scene whose entity on its square reads back as
// its kind, and the board snapshot of that scene agrees with the model's.
TEST(GadgetTable, EveryPadKindIsBuiltIntoASceneAndReadBack) {
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place != GadgetPlace::Pad)
            continue;
        SCOPED_TRACE(std::string(row.name));
        const PadScene* hooks = PadSceneOf(row.pad);
        ASSERT_NE(hooks, nullptr) << "no scene side for this pad kind";
        EXPECT_EQ(hooks->kind, row.pad);
        const Sample& sample = Samples().at(row.gadget);
        LevelHarness harness(SampleText(sample, Quoted(row.name)));
        harness.Step();  // the first frame: wires and switches settle
        const Square square = SquareOf(sample);
        int found = 0;
        harness.Scene().VisitEntities([&](engine::Entity& entity) {
            const auto state = PadStateOf(entity);
            if (state && state->kind == row.pad &&
                harness.level.SquareAt(entity.Position()) == square)
                ++found;
            return true;
        });
        EXPECT_EQ(found, 1);
        const BoardModel model = BuildBoardModel(harness.level);
        EXPECT_EQ(model::Differences(SnapshotOfScene(harness.Scene(), harness.level),
                                     model::Snapshot(model.layout, model.board)),
                  std::vector<std::string>{});
    }
}

// Every gadget a block carries by a setting is a block row of the table, named once; its
// sample's block carries it, the scene reads the block back otherwise than a plain one,
// and both the board snapshot of that scene and the board read from it agree with the
// model's.
TEST(GadgetTable, EveryBlockGadgetIsBuiltOntoABlockAndReadBack) {
    std::set<PuzzleGadget> seen;
    for (const BlockGadgetScene& gadget : BlockGadgetScenes()) {
        const GadgetRow& row = RowOf(gadget.gadget);
        SCOPED_TRACE(std::string(row.name));
        EXPECT_NE(row.place, GadgetPlace::Pad);
        EXPECT_TRUE(seen.insert(gadget.gadget).second) << "named twice";
        const Sample& sample = Samples().at(row.gadget);
        LevelHarness harness(SampleText(sample, Quoted(row.name)));
        harness.Step();
        const Square square = SquareOf(sample);
        const Block* carrier = nullptr;
        const Block* plain = nullptr;
        harness.Scene().VisitEntities([&](engine::Entity& entity) {
            if (const Block* block = entity.GetComponent<Block>())
                (harness.level.SquareAt(entity.Position()) == square ? carrier : plain) = block;
            return true;
        });
        ASSERT_NE(carrier, nullptr);
        ASSERT_NE(plain, nullptr);
        LevelBlockEntry entry;
        EXPECT_FALSE(Carries(entry, row)) << "a plain entry carries it";
        SceneBlockState carried = BlockStateOf(*carrier);
        SceneBlockState bare = BlockStateOf(*plain);
        carried.constrainer = bare.constrainer = nullptr;
        EXPECT_NE(std::tie(carried.marks, carried.merged, carried.bot, carried.limited),
                  std::tie(bare.marks, bare.merged, bare.bot, bare.limited))
            << "its block reads back as a plain one";
        const BoardModel model = BuildBoardModel(harness.level);
        EXPECT_EQ(model::Differences(SnapshotOfScene(harness.Scene(), harness.level),
                                     model::Snapshot(model.layout, model.board)),
                  std::vector<std::string>{});
        const SceneBoard read = BoardFromScene(harness.Scene(), harness.level, model.layout);
        EXPECT_TRUE(read.board == model.board) << "the board read from the scene differs";
    }
    EXPECT_FALSE(seen.empty());
}

// Every pad kind a level may name has a word that reads back as it.
TEST(GadgetTable, EveryPadKindHasItsWord) {
    for (std::size_t k = static_cast<std::size_t>(model::PadKind::Target); k < kPadKindCount; ++k) {
        const auto kind = static_cast<model::PadKind>(k);
        const std::string_view word = PadWord(kind);
        SCOPED_TRACE(std::string(word));
        ASSERT_FALSE(word.empty()) << "pad kind " << k << " has no word";
        EXPECT_EQ(PadKindWorded(word), kind);
        EXPECT_EQ(NameOf(kind), word);
    }
    EXPECT_EQ(NameOf(model::PadKind::None), "none");
    // The final curtain's zappers belong to the ending, whatever pad they are.
    EXPECT_EQ(GadgetOfPad(model::PadKind::Zapper, false, true), PuzzleGadget::Quintor);
    EXPECT_EQ(GadgetOfPad(model::PadKind::Zapper, false, false), PuzzleGadget::BlockZapper);
    EXPECT_EQ(GadgetOfPad(model::PadKind::Target, false), std::nullopt);
}

}  // namespace
}  // namespace glissade::testing
