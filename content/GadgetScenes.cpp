#include "content/GadgetScenes.h"

#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "content/pictures/PadPictures.h"
#include "content/templates/FinaleTemplates.h"
#include "content/templates/PadTemplates.h"
#include "content/templates/TargetTemplate.h"
#include "core/Block.h"
#include "core/DragConstrainer.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/render/LoopingAnimation.h"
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

// ---- The pads: how each kind is built and read back ------------------------------------

constexpr float kArrowSpin = 1.5f;   // degrees per frame tick
constexpr float kVortexSpin = 3.0f;  // degrees per frame tick
// The amount under a rotation pad's arrow: digits this high, this far apart.
constexpr float kAmountDigitHeight = 0.17f;
constexpr float kAmountDigitAdvance = 0.09f;
// A zapper stings only inside its hazard border. A block that only bumps into a corner
// beside one (a diagonal flick that cannot go) comes to rest with its edge against the
// zapper's square, exactly touching it; a trigger the size of the whole square would catch
// that at a slow start and miss it at speed.
constexpr float kZapperSize = 0.85f;
// The final piece lies over the other pads, under the blocks, and reaches as a zapper does.
constexpr int kFinalePieceOrder = kPadOrder + 1;
constexpr float kFinalePieceReach = kZapperSize;

template <engine::Template (*Make)(const ColorScheme&)>
engine::Template ByScheme(const LevelPadEntry&, const ColorScheme& scheme) {
    return Make(scheme);
}

bool ReadTarget(const engine::Entity& entity, ScenePadState& state) {
    const auto* target = entity.GetComponent<FloorTarget>();
    if (target) {
        state.switchedOn = target->switchedOn;
        state.lit = target->Activated();
    }
    return target;
}

engine::Template StopTemplate(const ColorScheme& scheme) {
    return [scheme](engine::Entity& root) {
        root.AddComponent<engine::SpriteRenderer>(kStopPicture, engine::Color::White(), kPadOrder,
                                                  engine::Vec2{0.9f, 0.9f});
        AddTriggerArea(root);
        AddPadBadge(root, kStopPicture, scheme.stop, scheme);
        root.AddComponent<BlockStopper>();
        root.AddComponent<FloorStop>();
    };
}

bool ReadStop(const engine::Entity& entity, ScenePadState&) {
    return entity.GetComponent<FloorStop>();
}

engine::Template ZapperTemplate(const ColorScheme& scheme) {
    return [effect = ZapEffectTemplate(scheme)](engine::Entity& root) {
        // The plate reaches nearly to the square's edge: its hazard border warns off
        // from every side.
        root.AddComponent<engine::SpriteRenderer>(kZapperPicture, engine::Color::White(), kPadOrder,
                                                  engine::Vec2{1, 1});
        AddTriggerArea(root, kZapperSize);
        root.AddComponent<BlockZapper>().destructionEffect = effect;
    };
}

bool ReadZapper(const engine::Entity& entity, ScenePadState& state) {
    if (!entity.GetComponent<BlockZapper>())
        return false;
    state.curtain = !entity.ActiveInHierarchy();
    return true;
}

engine::Template QuintorTemplate(const ColorScheme&) {
    return [](engine::Entity& root) {
        root.AddComponent<engine::SpriteRenderer>(kQuintorPicture, engine::Color::White(),
                                                  kFinalePieceOrder, engine::Vec2{1, 1});
        AddTriggerArea(root, kFinalePieceReach);
        root.AddComponent<Quintor>();
    };
}

bool ReadQuintor(const engine::Entity& entity, ScenePadState& state) {
    const auto* quintor = entity.GetComponent<Quintor>();
    if (quintor)
        state.reached = quintor->AlreadyRun();
    return quintor;
}

// The final level's ending starts from the final piece: it plays the cut scene.
void AddQuintorFinale(engine::Scene& scene, engine::Entity& pad, const PadLevel& level) {
    engine::TimelinePlayer& player =
        AddFinale(scene, level.playerBlock, level.scheme, level.assets);
    if (auto* quintor = pad.GetComponent<Quintor>()) {
        quintor->cutScenePlayer = engine::HandleTo(&player);
        quintor->levelCompletion = level.completion;
        quintor->itemMoveManager = level.services.moves;
    }
}

engine::Template SwitchTemplate(const ColorScheme& scheme) {
    return [scheme](engine::Entity& root) {
        // The plate reaches past a resting block's edge, so its rim shows round the block.
        root.AddComponent<engine::SpriteRenderer>(kSwitchReleasedPicture, engine::Color::White(),
                                                  kPadOrder, engine::Vec2{1, 1});
        AddTriggerArea(root);
        AddPadBadge(root, kSwitchReleasedPicture, scheme.switchOff, scheme);
        auto& floorSwitch = root.AddComponent<FloorSwitch>();
        floorSwitch.releasedPicture = kSwitchReleasedPicture;
        floorSwitch.pressedPicture = kSwitchPressedPicture;
    };
}

bool ReadSwitch(const engine::Entity& entity, ScenePadState& state) {
    const auto* floorSwitch = entity.GetComponent<FloorSwitch>();
    if (floorSwitch)
        state.pressed = floorSwitch->Pressed();
    return floorSwitch;
}

engine::Template VortexTemplate(const ColorScheme& scheme) {
    return [scheme](engine::Entity& root) {
        engine::Scene& scene = root.GetScene();
        engine::Entity& swirl = scene.CreateEntity("Swirl", &root);
        swirl.AddComponent<engine::SpriteRenderer>(kVortexPicture, engine::Color::White(),
                                                   kPadOrder, engine::Vec2{0.95f, 0.95f});
        auto& spin = swirl.AddComponent<engine::LoopingAnimation>();
        spin.degreesPerFrame = kVortexSpin;
        spin.pulse = -0.06f;
        spin.pulseFrames = 90;
        AddPadBacking(root, scheme);
        AddTriggerArea(root);
        AddPadBadge(root, kVortexPicture, scheme.vortex, scheme);
        root.AddComponent<BlockStopper>();
        root.AddComponent<FloorVortex>().padAnimation = engine::HandleTo(&spin);
    };
}

bool ReadVortex(const engine::Entity& entity, ScenePadState& state) {
    const auto* vortex = entity.GetComponent<FloorVortex>();
    if (vortex) {
        state.switchedOn = vortex->switchedOn;
        state.pair = vortex;
    }
    return vortex;
}

engine::Template ClonerTemplate(const ColorScheme& scheme) {
    return [scheme](engine::Entity& root) {
        root.AddComponent<engine::SpriteRenderer>(kClonerPicture, engine::Color::White(), kPadOrder,
                                                  engine::Vec2{0.95f, 0.95f});
        engine::Entity& ghost = root.GetScene().CreateEntity(FloorCloner::kGhostChild, &root);
        ghost.AddComponent<engine::SpriteRenderer>(kClonerGhostPicture, engine::Color::White(),
                                                   kPadOrder + 1, engine::Vec2{0.95f, 0.95f});
        AddTriggerArea(root);
        AddPadBadge(root, kClonerGhostPicture, scheme.block, scheme);
        root.AddComponent<BlockStopper>();
        auto& cloner = root.AddComponent<FloorCloner>();
        auto dissolve = std::make_shared<engine::Material>();
        dissolve->shader = "dissolve";
        dissolve->SetFloat("_Amount", 0);
        cloner.DissolveMaterial = dissolve;
    };
}

// A cloner that copies a bot shows the order with the copy in it.
void HandClonerTheBots(engine::Scene&, engine::Entity& pad, const PadLevel& level) {
    if (auto* cloner = pad.GetComponent<FloorCloner>())
        cloner->botManager = level.bots;
}

bool ReadCloner(const engine::Entity& entity, ScenePadState& state) {
    const auto* cloner = entity.GetComponent<FloorCloner>();
    if (cloner)
        state.pair = cloner;
    return cloner;
}

// The amount of a turn written out small in the middle of the pad, in the arrow's colour
// (FloorRotate colours it).
void AddAmount(engine::Entity& root, int degrees) {
    engine::Entity& amount = root.GetScene().CreateEntity(FloorRotate::kAmountChild, &root);
    const std::string digits = std::to_string(std::abs(degrees));
    const float width = kAmountDigitAdvance * static_cast<float>(digits.size() - 1);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        engine::Entity& digit = root.GetScene().CreateEntity("Digit", &amount);
        digit.SetLocalPosition({-width / 2 + kAmountDigitAdvance * static_cast<float>(i), 0, 0});
        digit.AddComponent<engine::SpriteRenderer>(
            std::string("digit-") + digits[i], engine::Color::White(), kPadOrder + 2,
            engine::Vec2{kAmountDigitHeight * 2 / 3, kAmountDigitHeight});
    }
}

// A rotation pad: an arrow curving the way it turns and as far round, with the amount
// written in its middle; the stopping kind also catches passing blocks and stands on a
// stop sign.
engine::Template RotateTemplate(const LevelPadEntry& entry, const ColorScheme& scheme) {
    return [amount = entry.rotateAmount, stopping = entry.stopping, scheme](engine::Entity& root) {
        engine::Scene& scene = root.GetScene();
        const std::string picture = RotatePictureName(amount);
        // The arrows come first: they are the pad's visual, which takes its colour.
        engine::Entity& arrows = scene.CreateEntity("Arrows", &root);
        arrows.AddComponent<engine::SpriteRenderer>(picture, engine::Color::White(), kPadOrder + 1,
                                                    engine::Vec2{0.95f, 0.95f});
        auto& spin = arrows.AddComponent<engine::LoopingAnimation>();
        spin.degreesPerFrame = amount > 0 ? kArrowSpin : amount < 0 ? -kArrowSpin : 0;
        AddAmount(root, amount);
        AddPadBacking(root, scheme);
        if (stopping) {
            // The stopping kind stands on a stop sign: it catches blocks like one.
            engine::Entity& stopRing = scene.CreateEntity("Stop Ring", &root);
            engine::Color faint = scheme.stop;
            faint.a *= 0.8f;
            stopRing.AddComponent<engine::SpriteRenderer>(kStopRingPicture, faint, kPadOrder,
                                                          engine::Vec2{0.96f, 0.96f});
            root.AddComponent<BlockStopper>();
        } else {
            // The kind that lets blocks slide on wears an open ring of arrows that turns
            // with its arrow and takes its colour (FloorRotate colours it).
            engine::Entity& ring = scene.CreateEntity(FloorRotate::kPassRingChild, &arrows);
            ring.AddComponent<engine::SpriteRenderer>(
                PassRingPictureName(amount), engine::Color::White(), kPadOrder, engine::Vec2{1, 1});
        }
        AddTriggerArea(root);
        AddPadBadge(root, picture, engine::Color::White(), scheme);
        auto& pad = root.AddComponent<FloorRotate>();
        pad.rotateAmount = static_cast<float>(amount);
        for (int step = 0; step < FloorRotate::kAnimationSteps; ++step)
            pad.RotateBlockAnimation.push_back("block-turn-" + std::to_string(step));
        pad.padAnimation = engine::HandleTo(&spin);
    };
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
     2,
     nullptr},
    {PadKind::Stop, "Stop", ByScheme<StopTemplate>, false, ReadStop, {}, 0, nullptr},
    {PadKind::Zapper,
     "Zapper",
     ByScheme<ZapperTemplate>,
     false,
     ReadZapper,
     {F::Curtain},
     1,
     nullptr},
    {PadKind::Quintor,
     "Quintor",
     ByScheme<QuintorTemplate>,
     false,
     ReadQuintor,
     {F::Reached},
     1,
     AddQuintorFinale},
    {PadKind::Switch,
     "Switch",
     ByScheme<SwitchTemplate>,
     false,
     ReadSwitch,
     {F::Pressed},
     1,
     nullptr},
    {PadKind::Vortex,
     "Vortex",
     ByScheme<VortexTemplate>,
     false,
     ReadVortex,
     {F::SwitchedOn, F::Pair},
     2,
     nullptr},
    {PadKind::Cloner,
     "Cloner",
     ByScheme<ClonerTemplate>,
     false,
     ReadCloner,
     {F::Pair},
     1,
     HandClonerTheBots},
    {PadKind::Rotate,
     "Rotate",
     RotateTemplate,
     true,
     ReadRotate,
     {F::Rotate, F::Stopping, F::SwitchedOn},
     3,
     nullptr},
};

// ---- The gadgets a block carries by a setting ------------------------------------------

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

// Over the floor and the circuit, under the pads: a pad on a painted square stays in sight.
constexpr int kTrailOrder = 3;

// A trail block: a flat, recessed tile in the block colour washed towards the floor, so
// that it reads as paint on the board rather than as a piece. It lies on the floor (no body
// or collider: blocks slide over it) and holds no square.
engine::Template TrailBlockTemplate(const GameAssets& assets, const ColorScheme& scheme) {
    engine::Color color = engine::Lerp(scheme.block, scheme.floor, 0.35f);
    color.a = 1;
    return [settings = assets.interactionSettings, color,
            target = scheme.target](engine::Entity& root) {
        engine::Entity& bodyEntity = root.GetScene().CreateEntity("Block Body", &root);
        auto& bodySprite = bodyEntity.AddComponent<engine::SpriteRenderer>(
            "trail-block", color, kTrailOrder, engine::Vec2{1, 1});
        auto& block = root.AddComponent<Block>();
        block.interactionSettings = settings;
        block.blockBody = engine::HandleTo(&bodySprite);
        block.holdsSquare = false;
        block.targetColor = target;
        block.SetDefaultBlockColor(color);
    };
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
    engine::Entity* entity = nullptr;
    if (hooks->perPad) {
        entity = &scene.Instantiate(hooks->makeTemplate(pad, scheme_), name, &parent, centre);
    } else {
        std::optional<engine::Template>& made = made_[static_cast<std::size_t>(pad.kind)];
        if (!made)
            made = hooks->makeTemplate(pad, scheme_);
        entity = &scene.Instantiate(*made, name, &parent, centre);
    }
    if (pad.curtain)
        HideUntilCurtain(*entity);
    if (hooks->addToLevel)
        adding_.emplace_back(hooks, engine::HandleTo(entity));
    return *entity;
}

void PadMaker::Finish(engine::Scene& scene, const PadLevel& level) {
    for (const auto& [hooks, pad] : adding_) {
        if (engine::Entity* entity = pad.Get())
            hooks->addToLevel(scene, *entity, level);
    }
    adding_.clear();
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
