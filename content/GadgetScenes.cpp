#include "content/GadgetScenes.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "content/templates/FinaleTemplates.h"
#include "content/templates/PadTemplates.h"
#include "content/templates/TargetTemplate.h"
#include "core/Block.h"
#include "core/DragConstrainer.h"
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

}  // namespace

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
    if (const auto* mergeable = entity.GetComponent<MergeableBlock>()) {
        state.polarity = mergeable->PolarityPositive ? 1 : -1;
        state.merged = mergeable->IsMarkedForDestruction();
    }
    state.painter = entity.GetComponent<BlockPainter>() != nullptr;
    return state;
}

}  // namespace glissade
