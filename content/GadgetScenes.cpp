#include "content/GadgetScenes.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "content/templates/BlockTemplate.h"
#include "content/templates/FinaleTemplates.h"
#include "content/templates/PadTemplates.h"
#include "content/templates/TargetTemplate.h"
#include "core/Block.h"
#include "core/DragConstrainer.h"
#include "engine/render/SpriteRenderer.h"
#include "gadgets/BlockPainter.h"
#include "gadgets/BlockStopper.h"
#include "gadgets/BlockZapper.h"
#include "gadgets/Bot.h"
#include "gadgets/FloorCloner.h"
#include "gadgets/FloorRotate.h"
#include "gadgets/FloorStop.h"
#include "gadgets/FloorSwitch.h"
#include "gadgets/FloorTarget.h"
#include "gadgets/FloorVortex.h"
#include "gadgets/MergeableBlock.h"
#include "gadgets/Quintor.h"
#include "input/DraggableBlockLimitedCount.h"

namespace glissade {

namespace {

template <engine::Template (*Make)(const ColorScheme&)>
engine::Template ByScheme(const LevelPadEntry&, const ColorScheme& scheme) {
    return Make(scheme);
}

engine::Template Finale(const LevelPadEntry&, const ColorScheme&) {
    return QuintorTemplate();
}

bool ReadTarget(const engine::Entity& entity, ScenePadState& state) {
    const auto* target = entity.GetComponent<FloorTarget>();
    if (target) {
        state.switchedOn = target->switchedOn;
        state.lit = target->Activated();
    }
    return target;
}

bool ReadStop(const engine::Entity& entity, ScenePadState&) {
    return entity.GetComponent<FloorStop>();
}

bool ReadZapper(const engine::Entity& entity, ScenePadState& state) {
    if (!entity.GetComponent<BlockZapper>())
        return false;
    state.curtain = !entity.ActiveInHierarchy();
    return true;
}

bool ReadFinale(const engine::Entity& entity, ScenePadState& state) {
    const auto* quintor = entity.GetComponent<Quintor>();
    if (quintor)
        state.reached = quintor->AlreadyRun();
    return quintor;
}

bool ReadSwitch(const engine::Entity& entity, ScenePadState& state) {
    const auto* floorSwitch = entity.GetComponent<FloorSwitch>();
    if (floorSwitch)
        state.pressed = floorSwitch->Pressed();
    return floorSwitch;
}

bool ReadVortex(const engine::Entity& entity, ScenePadState& state) {
    const auto* vortex = entity.GetComponent<FloorVortex>();
    if (vortex) {
        state.switchedOn = vortex->switchedOn;
        state.pair = vortex;
    }
    return vortex;
}

bool ReadCloner(const engine::Entity& entity, ScenePadState& state) {
    const auto* cloner = entity.GetComponent<FloorCloner>();
    if (cloner)
        state.pair = cloner;
    return cloner;
}

bool ReadRotate(const engine::Entity& entity, ScenePadState& state) {
    const auto* rotate = entity.GetComponent<FloorRotate>();
    if (rotate) {
        state.rotate = rotate->rotateAmount;
        state.stopping = entity.GetComponent<BlockStopper>() != nullptr;
        state.switchedOn = rotate->switchedOn;
    }
    return rotate;
}

using F = PadField;

// In the order an entity is asked what it is.
constexpr PadScene kPadScenes[] = {
    {PadKind::Target,
     "Target",
     ByScheme<TargetTemplate>,
     false,
     ReadTarget,
     {F::Lit, F::SwitchedOn},
     2},
    {PadKind::Stop, "Stop", ByScheme<StopTemplate>, false, ReadStop, {}, 0},
    {PadKind::Zapper, "Zapper", ByScheme<ZapperTemplate>, false, ReadZapper, {F::Curtain}, 1},
    {PadKind::Quintor, "Quintor", Finale, false, ReadFinale, {F::Reached}, 1},
    {PadKind::Switch, "Switch", ByScheme<SwitchTemplate>, false, ReadSwitch, {F::Pressed}, 1},
    {PadKind::Vortex,
     "Vortex",
     ByScheme<VortexTemplate>,
     false,
     ReadVortex,
     {F::SwitchedOn, F::Pair},
     2},
    {PadKind::Cloner, "Cloner", ByScheme<ClonerTemplate>, false, ReadCloner, {F::Pair}, 1},
    {PadKind::Rotate,
     "Rotate",
     RotateTemplate,
     true,
     ReadRotate,
     {F::Rotate, F::Stopping, F::SwitchedOn},
     3},
};

// The block gadgets' marks go over the block's own: its count plate (22) and digit (23).
constexpr int kBadgeOrder = 24;
constexpr int kBadgeSymbolOrder = 25;
constexpr int kPainterRimOrder = 26;  // over the badges, which it sits beside
constexpr int kPainterMarkOrder = 27;

// The polarity badge in the middle of a mergeable block: a round plate with "+" or "-".
// On a block with a move count it sits smaller in the top left, clear of the count plate.
void AddMergeable(engine::Entity& root, const GameAssets&, const ColorScheme& scheme,
                  const LevelBlockEntry& entry) {
    engine::Scene& scene = root.GetScene();
    const bool beside = entry.count > 0;
    // Out in the corner: the count plate's rim (0.22 from the middle) and the badge's keep
    // apart, and the arrows along the edges' middles stay clear.
    const engine::Vec2 size = beside ? engine::Vec2{0.2f, 0.2f} : engine::Vec2{0.34f, 0.34f};
    const engine::Vec3 at = beside ? engine::Vec3{-0.305f, 0.305f, 0} : engine::Vec3{};
    engine::Entity& badge = scene.CreateEntity("Polarity Badge", &root);
    badge.SetLocalPosition(at);
    auto& badgeSprite = badge.AddComponent<engine::SpriteRenderer>(
        "polarity-badge", scheme.blockNumberBackground, kBadgeOrder, size);
    engine::Entity& symbol = scene.CreateEntity("Polarity Symbol", &root);
    symbol.SetLocalPosition(at);
    const bool positive = (entry.marks & model::BlockState::Positive) != 0;
    auto& symbolSprite = symbol.AddComponent<engine::SpriteRenderer>(
        positive ? "polarity-plus" : "polarity-minus", scheme.blockNumberForeground,
        kBadgeSymbolOrder, size);
    auto& mergeable = root.AddComponent<MergeableBlock>();
    mergeable.PolarityPositive = positive;
    mergeable.polarityBadgeBackground = engine::HandleTo(&badgeSprite);
    mergeable.polaritySymbol = engine::HandleTo(&symbolSprite);
    mergeable.PolarityPositiveSprite = "polarity-plus";
    mergeable.PolarityNegativeSprite = "polarity-minus";
}

// The painter's mark, a paint drop in the arrows' colour with an outline in the contrasting
// count colour, so that it stands out on the block in every scheme. It fills the middle of
// a plain painter; where a count plate or a polarity badge takes the middle it sits smaller
// in the top right corner, and on a bot, whose heading arrow sweeps round the middle, further
// out in that corner.
void AddPainter(engine::Entity& root, const GameAssets& assets, const ColorScheme& scheme,
                const LevelBlockEntry& entry) {
    engine::Scene& scene = root.GetScene();
    const bool bot = entry.kind == BlockKind::Bot;
    const bool corner =
        entry.count > 0 || Carries(entry, RowOf(PuzzleGadget::BlockMergeable)) || bot;
    engine::Vec2 size{0.46f, 0.46f};
    engine::Vec3 at{};
    if (bot || entry.count > 0) {
        // Out in the corner, beyond the tip of the heading arrow whichever way it turns, and
        // clear of a count plate's rim.
        size = {0.2f, 0.2f};
        at = {0.305f, 0.305f, 0};
    } else if (corner) {
        size = {0.26f, 0.26f};
        at = {0.21f, 0.21f, 0};
    }
    engine::Entity& rim = scene.CreateEntity("Painter Mark Rim", &root);
    rim.SetLocalPosition(at);
    rim.AddComponent<engine::SpriteRenderer>("painter-mark-rim", scheme.blockNumberForeground,
                                             kPainterRimOrder, size);
    engine::Entity& mark = scene.CreateEntity("Painter Mark", &root);
    mark.SetLocalPosition(at);
    mark.AddComponent<engine::SpriteRenderer>("painter-mark", scheme.blockArrow, kPainterMarkOrder,
                                              size);
    auto& painter = root.AddComponent<BlockPainter>();
    painter.trailBlockTemplate = TrailBlockTemplate(assets, scheme);
}

void ReadPainter(const engine::Entity& entity, SceneBlockState& state) {
    if (entity.GetComponent<BlockPainter>())
        state.marks |= model::BlockState::Painter;
}

void ReadMergeable(const engine::Entity& entity, SceneBlockState& state) {
    if (const auto* mergeable = entity.GetComponent<MergeableBlock>()) {
        state.marks |=
            mergeable->PolarityPositive ? model::BlockState::Positive : model::BlockState::Negative;
        state.merged = mergeable->IsMarkedForDestruction();
    }
}

std::uint8_t PainterFlags(const SceneBlockState& state) {
    return state.marks & model::BlockState::Painter;
}

// A block merged into the other is on its way out and no longer counts as mergeable.
std::uint8_t MergeableFlags(const SceneBlockState& state) {
    if (state.merged)
        return 0;
    return state.marks & (model::BlockState::Positive | model::BlockState::Negative);
}

// In the order their parts go onto a block.
constexpr BlockGadgetScene kBlockGadgetScenes[] = {
    {PuzzleGadget::BlockPainter, AddPainter, ReadPainter, PainterFlags},
    {PuzzleGadget::BlockMergeable, AddMergeable, ReadMergeable, MergeableFlags},
};

}  // namespace

std::span<const BlockGadgetScene> BlockGadgetScenes() {
    return kBlockGadgetScenes;
}

bool Carries(const LevelBlockEntry& entry, const GadgetRow& row) {
    return (entry.marks & SettingFlags(row)) != 0;
}

std::uint8_t ModelMarks(const SceneBlockState& state) {
    std::uint8_t flags = 0;
    for (const BlockGadgetScene& gadget : kBlockGadgetScenes)
        flags = static_cast<std::uint8_t>(flags | gadget.modelFlags(state));
    return flags;
}

void AddBlockGadgets(engine::Entity& root, const GameAssets& assets, const ColorScheme& scheme,
                     const LevelBlockEntry& entry) {
    for (const BlockGadgetScene& gadget : kBlockGadgetScenes) {
        if (Carries(entry, RowOf(gadget.gadget)))
            gadget.addParts(root, assets, scheme, entry);
    }
}

const PadScene* PadSceneOf(PadKind kind) {
    for (const PadScene& scene : kPadScenes) {
        if (scene.kind == kind)
            return &scene;
    }
    return nullptr;
}

engine::Entity& PadMaker::Make(engine::Scene& scene, const LevelPadEntry& pad,
                               engine::Entity& parent, engine::Vec3 centre) {
    const PadScene* hooks = PadSceneOf(pad.kind);
    if (!hooks) {
        throw std::logic_error(fmt::format(
            "the pad kind '{}' has no template to build its scene from", NameOf(pad.kind)));
    }
    // The final curtain's zappers are named apart, for the curtain to find.
    const std::string name =
        pad.curtain ? fmt::format("Curtain {}", hooks->entityName) : std::string(hooks->entityName);
    if (hooks->perPad)
        return scene.Instantiate(hooks->makeTemplate(pad, scheme_), name, &parent, centre);
    std::optional<engine::Template>& made = made_[static_cast<std::size_t>(pad.kind)];
    if (!made)
        made = hooks->makeTemplate(pad, scheme_);
    return scene.Instantiate(*made, name, &parent, centre);
}

std::optional<ScenePadState> PadStateOf(const engine::Entity& entity) {
    ScenePadState state;
    for (const PadScene& scene : kPadScenes) {
        if (scene.read(entity, state)) {
            state.kind = scene.kind;
            return state;
        }
    }
    return std::nullopt;
}

SceneBlockState BlockStateOf(const Block& block) {
    SceneBlockState state;
    state.trail = BlockPainter::IsTrailBlock(block);
    const engine::Entity& entity = block.GetEntity();
    if (const auto* bot = entity.GetComponent<Bot>()) {
        state.bot = true;
        state.heading = bot->Direction;
        state.turn = bot->RotateAmount;
    }
    state.constrainer = entity.GetComponent<DragConstrainer>();
    if (const auto* limited = entity.GetComponent<DraggableBlockLimitedCount>()) {
        state.limited = true;
        state.count = limited->Count;
        state.mayMove = limited->MayMove();
    }
    for (const BlockGadgetScene& gadget : kBlockGadgetScenes)
        gadget.read(entity, state);
    return state;
}

}  // namespace glissade
