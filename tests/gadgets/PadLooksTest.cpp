/*
 * Builds small levels from text maps, runs them in a level harness and compares the pictures,
 * colours and active state of the resulting entities with the expected looks. The maps draw on one
 * shared legend and gadget list, and an optional second grid lays out the circuit wires. Squares
 * are addressed as column and row from zero, with the outer wall included, so the first free
 * square is (1, 1). Where a look depends on what rests on a pad, the tests run frames or wait for
 * the board to be idle before they read it.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "content/pictures/PadPictures.h"
#include "content/pictures/PictureFactory.h"
#include "core/GridHelper.h"
#include "core/TilemapHelper.h"
#include "engine/core/Entity.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "flow/SceneManager.h"
#include "gadgets/FloorCloner.h"
#include "gadgets/FloorRotate.h"
#include "gadgets/FloorSwitch.h"
#include "gadgets/FloorTarget.h"
#include "gadgets/PadBadge.h"
#include "tests/gadgets/GadgetTestSupport.h"
#include "tests/support/LevelHarness.h"

namespace glissade::testing {
namespace {

// Quoted names joined by commas, with no brackets around them; LevelText receives the list in this
// form along with the map and legend.
constexpr const char* kGadgets =
    "\"FloorSwitch\", \"FloorRotateNonStopping\", \"FloorRotateStopping\", \"FloorVortex\", "
    "\"FloorCloner\", \"FloorStop\", \"BlockZapper\"";

// The capitals P, T, Q, O, W and K put a draggable block on top of a pad from the start, so a test
// can begin with the pad covered and needs no flick. Vortices and cloners name their partner's
// letter in `pair`, and the partner names them back (v with V, W with w), so a map that uses one
// letter should hold the other too.
constexpr const char* kLegend =
    "a = { block = \"draggable\" }\n"
    "s = { pad = \"switch\" }\n"
    "x = { pad = \"target\" }\n"
    "r = { pad = \"rotate\", rotate = 90 }\n"
    "R = { pad = \"rotate\", rotate = -180, stopping = true }\n"
    "o = { pad = \"stop\" }\n"
    "z = { pad = \"zapper\" }\n"
    "v = { pad = \"vortex\", pair = \"V\" }\n"
    "V = { pad = \"vortex\", pair = \"v\" }\n"
    "c = { pad = \"cloner\", pair = \"C\" }\n"
    "C = { pad = \"cloner\", pair = \"c\" }\n"
    "P = { block = \"draggable\", pad = \"switch\" }\n"
    "T = { block = \"draggable\", pad = \"target\" }\n"
    "Q = { block = \"draggable\", pad = \"rotate\", rotate = 90 }\n"
    "O = { block = \"draggable\", pad = \"stop\" }\n"
    "W = { block = \"draggable\", pad = \"vortex\", pair = \"w\" }\n"
    "w = { pad = \"vortex\", pair = \"W\" }\n"
    "K = { block = \"draggable\", pad = \"cloner\", pair = \"k\" }\n"
    "k = { pad = \"cloner\", pair = \"K\" }\n";

// Builds the level text for a map, with the wires as an optional second grid of the same shape,
// where '+' is a wire and '.' is none. An empty circuit leaves the key out altogether.
std::string Text(std::string_view map, std::string_view circuit = "") {
    std::string text = LevelText(map, UsedLegend(map, kLegend), kGadgets);
    if (!circuit.empty()) {
        // The circuit goes in before the legend, with the level's other top-level keys.
        const std::size_t legend = text.find("[legend]");
        // In TOML a key written after a table header belongs to that table, hence the insertion in
        // front of [legend]. The newline right after the opening quotes is dropped by TOML, so the
        // first circuit row lines up with map row 0. Without a [legend] in the text, find gives
        // npos and insert throws.
        text.insert(legend, fmt::format("circuit = \"\"\"\n{}\"\"\"\n", circuit));
    }
    return text;
}

// Dereferences the lookup directly, so it is only for levels that have a tilemap named "Circuit".
engine::Tilemap& Circuit(LevelHarness& level) {
    return *TilemapHelper::GetTilemapNamed(level.Scene(), "Circuit");
}

// Goes from the square to its centre in the scene and from there to the tilemap's own cell,
// because board squares and tilemap cells are separate coordinates.
engine::Color CircuitColorAt(LevelHarness& level, int column, int row) {
    engine::Tilemap& circuit = Circuit(level);
    return circuit.TileColor(
        TilemapHelper::TilePosition(circuit, level.level.CentreOf({column, row})));
}

// How strongly the wire on the square glows.
float GlowAt(LevelHarness& level, int column, int row) {
    // The glow is a second tilemap on a child of the circuit's entity, and its tile's alpha is the
    // strength: 0 means no glow. The cell is worked out from the glow tilemap itself, not from the
    // circuit's.
    const engine::Entity* entity = Circuit(level).GetEntity().FindChild(FloorSwitch::kGlowChild);
    const auto& glow = *entity->GetComponent<engine::Tilemap>();
    return glow.TileColor(TilemapHelper::TilePosition(glow, level.level.CentreOf({column, row}))).a;
}

// Gives the entity that the PadBadge refers to, whose active flag tells whether the badge is
// shown.
const engine::Entity& Badge(const PadBadge& badge) {
    return *badge.badge.Get();
}

TEST(PadLooks, EveryPictureTheBoardNamesIsPainted) {
    // The map uses every pad letter of the legend, both bare and under a block. The wire runs
    // through the covered switch P, the bare switch s and the target x, so the wire pictures are
    // part of the check as well.
    LevelHarness level(
        Text("##########\n"
             "#Ps.x.r.R#\n"
             "#o.z.v.V.#\n"
             "#c.C.T.Q.#\n"
             "#O.W.w.K.#\n"
             "#k.......#\n"
             "##########\n",
             "..........\n"
             ".+++++....\n"
             ".+........\n"
             "..........\n"
             "..........\n"
             "..........\n"
             "..........\n"));
    level.RunFrames(2);
    engine::PictureRegistry pictures;
    AddGamePictures(pictures);
    int sprites = 0;
    for (engine::SpriteRenderer* sprite :
         level.Scene().FindObjectsOfType<engine::SpriteRenderer>(true)) {
        // A renderer without a picture name has nothing to look up in the registry.
        if (sprite->Picture().empty())
            continue;
        ++sprites;
        EXPECT_NE(pictures.Find(sprite->Picture()), nullptr)
            << sprite->Picture() << " on " << sprite->GetEntity().Name();
    }
    // Guards against an empty pass: if the search found few or no sprites, the loop above would
    // succeed without having checked much.
    EXPECT_GT(sprites, 40);
    for (engine::TilemapRenderer* layer :
         level.Scene().FindObjectsOfType<engine::TilemapRenderer>()) {
        const auto* tilemap = layer->GetEntity().GetComponent<engine::Tilemap>();
        ASSERT_NE(tilemap, nullptr);
        for (const engine::Cell cell : tilemap->PaintedCells()) {
            // The picture of a wire or other joined tile depends on which neighbours are painted,
            // so the name is asked for cell by cell and not once per layer.
            const std::string picture = layer->PictureFor(tilemap->NeighbourMask(cell));
            EXPECT_NE(pictures.Find(picture), nullptr) << picture;
        }
    }
}

TEST(PadLooks, ACircuitIsAJoinedWireDimUntilItsSwitchIsPressed) {
    LevelHarness level(
        Text("######\n"
             "#a.s.#\n"
             "#..x.#\n"
             "######\n",
             "......\n"
             "...++.\n"
             "...+..\n"
             "......\n"));
    const ColorScheme& scheme = *LevelColorScheme(level.Scene());
    auto* wires = Circuit(level).GetEntity().GetComponent<engine::TilemapRenderer>();
    ASSERT_NE(wires, nullptr);
    EXPECT_TRUE(wires->joinNeighbours);
    EXPECT_EQ(wires->picture, kWirePicture);
    // The switch's square joins right and down; the one beside it only left.
    const engine::Cell switchCell =
        TilemapHelper::TilePosition(Circuit(level), level.level.CentreOf({3, 1}));
    EXPECT_EQ(Circuit(level).NeighbourMask(switchCell),
              engine::Tilemap::kNeighbourDown | engine::Tilemap::kNeighbourRight);

    FloorSwitch& floorSwitch = At<FloorSwitch>(level, 3, 1);
    FloorTarget& target = At<FloorTarget>(level, 3, 2);
    auto* switchSprite = floorSwitch.GetComponent<engine::SpriteRenderer>();
    auto* targetSprite = target.GetComponent<engine::SpriteRenderer>();
    // Square (4, 1) carries a wire but no pad, so it shows the state of the wire alone.
    EXPECT_EQ(CircuitColorAt(level, 4, 1), scheme.switchOff);
    EXPECT_EQ(GlowAt(level, 4, 1), 0);
    EXPECT_EQ(switchSprite->Picture(), kSwitchReleasedPicture);
    EXPECT_EQ(targetSprite->Picture(), kTargetOffPicture);

    // The block starts at column 1, crosses the switch at column 3 and stops at column 4 against
    // the wall. Passing over must leave the switch released once the board is idle.
    level.Flick(1, 1, 1, 0);  // over the switch to the wall beyond it
    ASSERT_TRUE(level.RunUntilIdle());
    ASSERT_NE(level.BlockAt(4, 1), nullptr);
    EXPECT_FALSE(floorSwitch.Pressed());
    EXPECT_EQ(switchSprite->Picture(), kSwitchReleasedPicture);

    // The same wiring, but with a block on the switch from the start. The expected colours still
    // come from the first level's scheme, so that level has to stay alive and both must use the
    // same scheme.
    LevelHarness pressed(
        Text("######\n"
             "#..P.#\n"
             "#..x.#\n"
             "######\n",
             "......\n"
             "...++.\n"
             "...+..\n"
             "......\n"));
    FloorSwitch& held = At<FloorSwitch>(pressed, 3, 1);
    pressed.RunFrames(1);
    ASSERT_TRUE(held.Pressed());
    EXPECT_EQ(CircuitColorAt(pressed, 4, 1), scheme.switchOn);
    // A live wire glows round its trace, so it differs by more than its colour.
    EXPECT_GT(GlowAt(pressed, 3, 2), 0.2f);
    EXPECT_EQ(held.GetComponent<engine::SpriteRenderer>()->Picture(), kSwitchPressedPicture);
    EXPECT_EQ(At<FloorTarget>(pressed, 3, 2).GetComponent<engine::SpriteRenderer>()->Picture(),
              kTargetPicture);

    // With nothing in its way the block slides from column 3 to column 1, which leaves the switch
    // uncovered.
    pressed.Flick(3, 1, -1, 0);  // the pressing block slides away: released again
    ASSERT_TRUE(pressed.RunUntilIdle());
    EXPECT_FALSE(held.Pressed());
    EXPECT_EQ(CircuitColorAt(pressed, 4, 1), scheme.switchOff);
    EXPECT_EQ(GlowAt(pressed, 3, 2), 0);
    EXPECT_EQ(held.GetComponent<engine::SpriteRenderer>()->Picture(), kSwitchReleasedPicture);
    EXPECT_EQ(At<FloorTarget>(pressed, 3, 2).GetComponent<engine::SpriteRenderer>()->Picture(),
              kTargetOffPicture);

    // Powered and unpowered wires differ in every scheme the game ships.
    for (const ColorScheme& each : level.assets.colorSchemeManager->colorSchemes)
        EXPECT_NE(each.switchOn, each.switchOff) << each.Name;
}

TEST(PadLooks, ABadgeShowsWhichPadARestingBlockHides) {
    // `pad` is a legend letter, kept as a string so that it can be put straight into the map;
    // `symbol` is the picture expected on the badge.
    struct Case {
        const char* pad;
        std::string symbol;
    };
    // The symbol follows the pad's state as well as its kind: the unwired target shows its lit
    // picture, and the switch shows the pressed one because the block is holding it down.
    const std::vector<Case> cases{{"T", kTargetPicture},        {"O", kStopPicture},
                                  {"Q", RotatePictureName(90)}, {"W", kVortexPicture},
                                  {"K", kClonerGhostPicture},   {"P", kSwitchPressedPicture}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pad);
        // The pad's partner, where it needs one, sits in the corner out of the way.
        const char partner = c.pad[0] == 'W' ? 'w' : c.pad[0] == 'K' ? 'k' : '.';
        // The covered pad lands on (2, 1) and the partner on (5, 3), clear of column 2, down which
        // the block is flicked later.
        const std::string map =
            fmt::format("#######\n#.{}...#\n#.....#\n#....{}#\n#######\n", c.pad, partner);
        // A switch needs its wire; a target must stay off one, or it would start switched off.
        const bool wired = c.pad[0] == 'P';
        LevelHarness level(Text(map, wired ? ".......\n..+....\n.......\n.......\n.......\n" : ""));
        level.RunFrames(1);
        const engine::Vec3 square = level.level.CentreOf({2, 1});
        auto* badge = GridHelper::OccupiedBy<PadBadge>(level.Scene(), square);
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(Badge(*badge).ActiveSelf());
        EXPECT_EQ(badge->symbol->Picture(), c.symbol);

        // Flicked away, the block leaves the pad bare and the badge goes with it.
        level.Flick(2, 1, 0, 1);
        // Two steps and a frame look at the badge while the block may still be moving, before
        // RunUntilIdle lets it finish. The second check then makes sure the badge stays hidden
        // after the block has come to rest elsewhere.
        level.Step();
        level.Step();
        level.RunFrames(1);
        EXPECT_FALSE(Badge(*badge).ActiveSelf()) << "shown over a block on its way off";
        ASSERT_TRUE(level.RunUntilIdle());
        level.RunFrames(1);
        EXPECT_FALSE(Badge(*badge).ActiveSelf());
    }
}

TEST(PadLooks, ARotationPadShowsItsTurnAndGreysWithItsCircuit) {
    // Only the switch at column 5 lies on a wire. The rotation pads are off the circuit, so the
    // test turns them off and on by calling Switch directly.
    LevelHarness level(
        Text("#######\n"
             "#r.R.s#\n"
             "#######\n",
             ".......\n"
             ".....+.\n"
             ".......\n"));
    const ColorScheme& scheme = *LevelColorScheme(level.Scene());
    // Reads the amount back from the sprites by cutting "digit-" from each picture name and
    // joining the rest in the order found: "digit-9" and "digit-0" give "90". The sign has no
    // digit, so -180 reads "180" and the direction is left to the arrow.
    auto digits = [&](const FloorRotate& pad) {
        std::string shown;
        const engine::Entity* amount = pad.GetEntity().FindChild(FloorRotate::kAmountChild);
        for (auto* digit : amount->GetComponentsInChildren<engine::SpriteRenderer>(true))
            shown += digit->Picture().substr(std::string("digit-").size());
        return shown;
    };
    // Takes the first sprite renderer found from the pad's entity down, so it relies on the arrow
    // being reached before the amount's digits and the rings.
    auto arrow = [](const FloorRotate& pad) {
        return pad.GetEntity().GetComponentInChildren<engine::SpriteRenderer>(true);
    };
    FloorRotate& quarter = At<FloorRotate>(level, 1, 1);
    FloorRotate& half = At<FloorRotate>(level, 3, 1);
    EXPECT_EQ(arrow(quarter)->Picture(), RotatePictureName(90));
    EXPECT_EQ(digits(quarter), "90");
    EXPECT_EQ(arrow(half)->Picture(), RotatePictureName(-180));
    EXPECT_EQ(digits(half), "180");
    // Only the stopping kind stands on a stop sign.
    EXPECT_EQ(quarter.GetEntity().FindChild("Stop Ring"), nullptr);
    ASSERT_NE(half.GetEntity().FindChild("Stop Ring"), nullptr);
    EXPECT_EQ(
        half.GetEntity().FindChild("Stop Ring")->GetComponent<engine::SpriteRenderer>()->Picture(),
        kStopRingPicture);
    // The kind that lets blocks slide on wears the open ring instead, on its arrow so that it
    // turns with it, in the arrow's colour.
    auto passRing = [&](const FloorRotate& pad) -> engine::SpriteRenderer* {
        const engine::Entity* ring = arrow(pad)->GetEntity().FindChild(FloorRotate::kPassRingChild);
        return ring ? ring->GetComponent<engine::SpriteRenderer>() : nullptr;
    };
    EXPECT_EQ(passRing(half), nullptr);
    ASSERT_NE(passRing(quarter), nullptr);
    EXPECT_EQ(passRing(quarter)->Picture(), PassRingPictureName(90));
    EXPECT_EQ(passRing(quarter)->GetColor(), arrow(quarter)->GetColor());
    quarter.Switch(false);
    EXPECT_EQ(passRing(quarter)->GetColor(), scheme.switchOff);
    quarter.Switch(true);
    EXPECT_EQ(passRing(quarter)->GetColor(), arrow(quarter)->GetColor());

    // Switched off, the arrow and its amount grey out together; switched on, both take
    // the pad's colour again.
    half.Switch(false);
    EXPECT_EQ(arrow(half)->GetColor(), scheme.switchOff);
    for (auto* digit : half.GetEntity()
                           .FindChild(FloorRotate::kAmountChild)
                           ->GetComponentsInChildren<engine::SpriteRenderer>(true))
        EXPECT_EQ(digit->GetColor(), scheme.switchOff);
    half.Switch(true);
    for (auto* digit : half.GetEntity()
                           .FindChild(FloorRotate::kAmountChild)
                           ->GetComponentsInChildren<engine::SpriteRenderer>(true))
        EXPECT_EQ(digit->GetColor(), scheme.rotateAntiClockwise);
}

TEST(PadLooks, ACloneOutlineTakesTheBlocksColourOnTheClonersPlate) {
    // The board has a pair of cloners and no block, so the outline's colour is checked before
    // anything has been cloned. Plate and outline are separate sprites with separate colours from
    // the scheme.
    LevelHarness level(
        Text("######\n"
             "#c..C#\n"
             "######\n"));
    const ColorScheme& scheme = *LevelColorScheme(level.Scene());
    FloorCloner& cloner = At<FloorCloner>(level, 1, 1);
    EXPECT_EQ(cloner.GetComponent<engine::SpriteRenderer>()->GetColor(), scheme.vortex);
    const engine::Entity* ghost = cloner.GetEntity().FindChild(FloorCloner::kGhostChild);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetComponent<engine::SpriteRenderer>()->GetColor(), scheme.block);
}

}  // namespace
}  // namespace glissade::testing
