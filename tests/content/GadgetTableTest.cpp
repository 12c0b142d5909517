#include <gtest/gtest.h>

#include <fmt/format.h>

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
#include "content/LevelGenerator.h"
#include "content/SceneBoardSnapshot.h"
#include "content/pictures/GadgetIcons.h"
#include "core/Block.h"
#include "core/IBlockSource.h"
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

// The text of a setting's value as a level file writes it.
std::string ValueText(const SettingValue& value) {
    const bool boolean = value.text == "true" || value.text == "false";
    return boolean ? std::string(value.text) : Quoted(value.text);
}

// Every block setting that marks a block: each of its values reads into the entry's marks,
// builds into the model's flags, is named back by the row, goes onto the scene's block
// and reads back from it; a bot may carry it or is refused it, as its row says; and every
// gadget's legend keys are keys a legend entry may have.
TEST(GadgetTable, EveryMarkingSettingCarriesEachOfItsValuesThroughAndBack) {
    const GameAssets& assets = ShippedAssets();
    const int schemes = static_cast<int>(assets.colorSchemeManager->colorSchemes.size());
    int marking = 0;
    for (const GadgetRow& row : kGadgetTable) {
        if (!MarksBlocks(row))
            continue;
        ++marking;
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(row.place, GadgetPlace::BlockSetting);
        EXPECT_EQ(SettingFlags(row), row.blockFlags);
        EXPECT_FALSE(row.carrier.empty());
        const auto scene =
            std::find_if(BlockGadgetScenes().begin(), BlockGadgetScenes().end(),
                         [&](const BlockGadgetScene& entry) { return entry.gadget == row.gadget; });
        ASSERT_NE(scene, BlockGadgetScenes().end()) << "no scene entry for this block setting";
        for (const SettingValue& value : row.values) {
            if (value.text.empty())
                continue;
            SCOPED_TRACE(std::string(value.text));
            const std::string legend =
                fmt::format("g = {{ block = \"draggable\", {} = {} }}", row.word, ValueText(value));
            const std::string text =
                SampleText({"#####\n#a.g#\n#####\n", legend, 'g'}, Quoted(row.name));
            const LevelData level = ParseLevel(text, "sample.toml", schemes, LevelUse::RuleBoard);
            const auto entry =
                std::find_if(level.blocks.begin(), level.blocks.end(), [](const auto& b) {
                    return b.square == Square{3, 1};
                });
            ASSERT_NE(entry, level.blocks.end());
            EXPECT_EQ(entry->marks, value.flags);
            EXPECT_EQ(Carries(*entry, row), value.flags != 0);
            const BoardModel model = BuildBoardModel(level);
            const int block = model.board.BlockOn(model.layout.Square(3, 1));
            ASSERT_GE(block, 0);
            EXPECT_EQ(model.board.blocks[static_cast<std::size_t>(block)].flags & SettingFlags(row),
                      value.flags);
            EXPECT_EQ(SettingValueOf(row, value.flags), value.flags != 0 ? &value : nullptr);

            LevelHarness harness(text);
            harness.Step();
            const Block* carrier = nullptr;
            harness.Scene().VisitEntities([&](engine::Entity& e) {
                if (const Block* b = e.GetComponent<Block>();
                    b && harness.level.SquareAt(e.Position()) == Square{3, 1})
                    carrier = b;
                return true;
            });
            ASSERT_NE(carrier, nullptr);
            const SceneBlockState state = BlockStateOf(*carrier);
            EXPECT_EQ(state.marks & SettingFlags(row), value.flags);
            EXPECT_EQ(scene->modelFlags(state), value.flags);
            EXPECT_EQ(ModelMarks(state) & SettingFlags(row), value.flags);

            // On a bot.
            const std::string onBot = fmt::format(
                "g = {{ block = \"bot\", heading = 180, {} = {} }}", row.word, ValueText(value));
            const std::string botText = SampleText({"#####\n#a.g#\n#####\n", onBot, 'g'},
                                                   Quoted(row.name) + ", \"BlockBot\"");
            if (row.onBots) {
                const LevelData bots =
                    ParseLevel(botText, "sample.toml", schemes, LevelUse::RuleBoard);
                EXPECT_EQ(bots.blocks.back().marks, value.flags);
            } else {
                try {
                    ParseLevel(botText, "sample.toml", schemes, LevelUse::RuleBoard);
                    ADD_FAILURE() << "a bot carried a setting its row keeps off bots";
                } catch (const ContentError& e) {
                    EXPECT_NE(std::string(e.what()).find("is for blocks the player flicks"),
                              std::string::npos)
                        << e.what();
                }
            }
        }
    }
    EXPECT_GT(marking, 0);
    for (const BlockGadgetScene& scene : BlockGadgetScenes())
        EXPECT_TRUE(MarksBlocks(RowOf(scene.gadget))) << NameOf(scene.gadget);

    // Every row's word and options are legend keys: a misspelt one is refused as unknown,
    // theirs never are.
    for (const GadgetRow& row : kGadgetTable) {
        std::vector<std::string_view> keys(row.options.begin(), row.options.end());
        if (row.place == GadgetPlace::BlockSetting)
            keys.push_back(row.word);
        for (std::string_view key : keys) {
            if (key.empty())
                continue;
            const std::string text =
                SampleText({"#####\n#a.g#\n#####\n",
                            fmt::format("g = {{ block = \"draggable\", {} = [] }}", key), 'g'},
                           Quoted(row.name));
            try {
                ParseLevel(text, "sample.toml", schemes, LevelUse::RuleBoard);
            } catch (const ContentError& e) {
                EXPECT_EQ(std::string(e.what()).find("unknown key"), std::string::npos)
                    << key << ": " << e.what();
            }
        }
    }
}

// Every pad kind says what it does, and the level reader, the generator, the model and the
// scene all do as it says: a pad that turns a block aside cannot stand in the final
// curtain's way, a pad that adds blocks is a block source in the scene and in the model,
// the final piece alone adds its ending to the level, and every pad has its names for
// messages.
TEST(GadgetTable, EveryPadKindDoesWhatItsRowSays) {
    const GameAssets& assets = ShippedAssets();
    const int schemes = static_cast<int>(assets.colorSchemeManager->colorSchemes.size());
    const std::string finale = std::string(NameOf(kCurtainGadget));
    EXPECT_EQ(CurtainPad(), RowOf(PuzzleGadget::BlockZapper).pad);
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place != GadgetPlace::Pad)
            continue;
        SCOPED_TRACE(std::string(row.name));
        EXPECT_FALSE(row.one.empty());
        EXPECT_FALSE(row.plural.empty());
        for (std::string_view option : row.options) {
            if (!option.empty()) {
                EXPECT_NE(PadsTaking(option).find(row.plural), std::string::npos) << option;
            }
        }
        model::Pad pad;
        pad.kind = row.pad;
        pad.stopping = row.stopping.value_or(false);
        EXPECT_EQ(pad.AddsBlocks(), row.addsBlocks);
        EXPECT_EQ(PadTurnsAside(row.pad), row.turnsAside);
        // The final piece's ending is added to the level once its blocks are in.
        if (row.pad == kFinalePad) {
            EXPECT_NE(PadSceneOf(row.pad)->addToLevel, nullptr);
        }

        // In the scene: a block source where the row adds blocks.
        const Sample& sample = Samples().at(row.gadget);
        LevelHarness harness(SampleText(sample, Quoted(row.name)));
        harness.Step();
        int sources = 0;
        harness.Scene().VisitEntities([&](engine::Entity& entity) {
            if (PadStateOf(entity) && entity.GetComponent<IBlockSource>()) {
                EXPECT_TRUE(entity.GetComponent<IBlockSource>()->FedByAnyBlock());
                ++sources;
            }
            return true;
        });
        EXPECT_EQ(sources > 0, row.addsBlocks);

        // In the final curtain's way: the curtain pushes the block on the final piece's
        // square down through the pad to the curtain below.
        if (row.pad == kFinalePad || row.pad == CurtainPad())
            continue;
        std::string legend(sample.legend);
        legend += "\nQ = { pad = \"" + std::string(PadWord(kFinalePad)) + "\" }";
        legend += "\nz = { pad = \"" + std::string(PadWord(CurtainPad())) + "\", curtain = true }";
        std::string map = PadTakes(row.pad, "pair")
                              ? "#######\n#aQ...#\n#.g.h.#\n#zzzzz#\n#######\n"
                              : "#######\n#aQ...#\n#.g...#\n#zzzzz#\n#######\n";
        if (sample.map.find("circuit") != std::string_view::npos)  // a wire to the pad
            map += "\"\"\"\ncircuit = \"\"\"\n#######\n#.....#\n#.+...#\n#.....#\n#######\n";
        const std::string text = LevelText(map, "a = { block = \"draggable\" }\n" + legend,
                                           Quoted(row.name) + ", " + Quoted(finale));
        std::string refused;
        try {
            ParseLevel(text, "sample.toml", schemes, LevelUse::RuleBoard);
        } catch (const ContentError& e) {
            refused = e.what();
        }
        if (row.turnsAside) {
            EXPECT_NE(refused.find("would not reach"), std::string::npos) << refused;
        } else {
            EXPECT_EQ(refused, "");
        }
        GeneratorOptions options;
        options.gadgets = {kCurtainGadget, row.gadget};
        EXPECT_EQ(GeneratorProblem(options).find("cannot go with") != std::string::npos,
                  row.turnsAside)
            << GeneratorProblem(options);
    }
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
