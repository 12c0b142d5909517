#include "content/SceneBoardSnapshot.h"

#include <cmath>

#include "core/Block.h"
#include "core/DragConstrainer.h"
#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"
#include "gadgets/BlockPainter.h"
#include "gadgets/BlockStopper.h"
#include "gadgets/BlockZapper.h"
#include "gadgets/Bot.h"
#include "gadgets/BotManager.h"
#include "gadgets/FloorCloner.h"
#include "gadgets/FloorRotate.h"
#include "gadgets/FloorStop.h"
#include "gadgets/FloorSwitch.h"
#include "gadgets/FloorTarget.h"
#include "gadgets/FloorVortex.h"
#include "gadgets/MergeableBlock.h"
#include "input/DraggableBlockLimitedCount.h"

namespace glissade {

namespace {

int Eighths(float degrees) {
    const long e = std::lround(engine::Degrees0To360(degrees) / 45.0f);
    return static_cast<int>(((e % 8) + 8) % 8);
}

int DirectionMask(const DragConstrainer& constrainer) {
    int mask = 0;
    for (int angle : constrainer.GetAllowedAngles())
        mask |= 1 << (angle / 45);
    return mask;
}

std::optional<model::SnapshotPad> PadOf(const engine::Entity& entity) {
    model::SnapshotPad pad;
    if (const auto* target = entity.GetComponent<FloorTarget>()) {
        pad.kind = model::PadKind::Target;
        pad.switchedOn = target->switchedOn;
        pad.lit = target->Activated();
    } else if (entity.GetComponent<FloorStop>()) {
        pad.kind = model::PadKind::Stop;
    } else if (entity.GetComponent<BlockZapper>()) {
        pad.kind = model::PadKind::Zapper;
    } else if (const auto* floorSwitch = entity.GetComponent<FloorSwitch>()) {
        pad.kind = model::PadKind::Switch;
        pad.pressed = floorSwitch->Pressed();
    } else if (const auto* vortex = entity.GetComponent<FloorVortex>()) {
        pad.kind = model::PadKind::Vortex;
        pad.switchedOn = vortex->switchedOn;
    } else if (entity.GetComponent<FloorCloner>()) {
        pad.kind = model::PadKind::Cloner;
    } else if (const auto* rotate = entity.GetComponent<FloorRotate>()) {
        pad.kind = model::PadKind::Rotate;
        pad.switchedOn = rotate->switchedOn;
    } else {
        return std::nullopt;
    }
    return pad;
}

}  // namespace

model::BoardSnapshot SnapshotOfScene(const engine::Scene& scene, const LevelData& level) {
    model::BoardSnapshot s;
    for (const Block* block : scene.FindObjectsOfType<Block>()) {
        const engine::Entity& entity = block->GetEntity();
        if (entity.IsMarkedForDestruction())
            continue;
        const Square square = level.SquareAt(entity.Position());
        if (BlockPainter::IsTrailBlock(*block)) {
            s.trails.emplace_back(square.column, square.row);
            continue;
        }
        model::SnapshotBlock b;
        b.column = square.column;
        b.row = square.row;
        b.bot = entity.GetComponent<Bot>() != nullptr;
        b.rotation = Eighths(entity.Rotation());
        if (const auto* limited = entity.GetComponent<DraggableBlockLimitedCount>())
            b.count = limited->Count;
        if (const auto* mergeable = entity.GetComponent<MergeableBlock>();
            mergeable && !mergeable->IsMarkedForDestruction())
            b.polarity = mergeable->PolarityPositive ? 1 : -1;
        if (const auto* constrainer = entity.GetComponent<DragConstrainer>())
            b.allow = DirectionMask(*constrainer);
        b.painter = entity.GetComponent<BlockPainter>() != nullptr;
        s.blocks.push_back(b);
    }
    // A square painted twice holds two trail blocks; the board counts it once.
    std::sort(s.trails.begin(), s.trails.end());
    s.trails.erase(std::unique(s.trails.begin(), s.trails.end()), s.trails.end());
    if (const auto* manager = scene.FindObjectOfType<BotManager>()) {
        for (const Bot* bot : manager->Bots()) {
            const Square square = level.SquareAt(bot->GetEntity().Position());
            s.bots.push_back({square.column, square.row, (bot->Direction / 45) % 8});
        }
    }
    scene.VisitEntities([&](engine::Entity& entity) {
        if (entity.IsMarkedForDestruction())
            return true;
        if (auto pad = PadOf(entity)) {
            const Square square = level.SquareAt(entity.Position());
            pad->column = square.column;
            pad->row = square.row;
            s.pads.push_back(*pad);
        }
        return true;
    });
    if (const auto* moves = scene.FindObjectOfType<ItemMoveManager>()) {
        s.moveCount = moves->MoveCount();
        s.complete = moves->IsLevelComplete();
    }
    model::Sort(s);
    return s;
}

}  // namespace glissade
